#pragma once
// What the game-specific object (KekiObject) asks of the level-sharing client: its constructor
// starts the client, its destructor stops it, and its update polls it once per tick.

// Starts a worker; one started earlier ends at its next look at the queue. Throws
// std::system_error when no thread can be started.
void start_level_client();
// Cancels every open request and tells the worker to end.
void stop_level_client();
// Deletes the previously reported request, makes the oldest finished one current (cancelled
// ones are deleted on the way), and drops the cached INI contents and images of the files
// downloaded since the last poll.
void poll_level_requests();
