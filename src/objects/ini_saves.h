#pragma once
// The deferred INI save; called once per frame update by the main loop.
void save_pending_ini_files();
