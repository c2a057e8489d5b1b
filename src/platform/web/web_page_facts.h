// What the page's script and the backend both know, stated once: the build gives the page the same values (facts.js).
#pragma once

// The game directory, in the page's file system, and the name of its database in the browser.
constexpr const char* kPageGameDir = "/kvelin";
// The lock that one tab at a time holds on the game directory (the browser's Web Locks, or the page's own).
constexpr const char* kPageLockName = "kvelin-game-directory";
