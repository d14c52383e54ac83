#pragma once

// Creates one folder level; parent folders are not made. Returns whether the
// folder was created (false also when it already exists).
bool CreateDir(const char* dir);
