-- The editor's object list: this game has no editor objects.
editor_objlist_order = {}
