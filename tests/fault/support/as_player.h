// Runs kvelin-sim as an ordinary user (not root), for the cases where file rights decide.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/sim_run.h"

// The user the player runs as (nobody); the other owner of foreign files is root.
constexpr uid_t kPlayerUid = 65534;
constexpr gid_t kPlayerGid = 65534;

// "" when the cases can run here (root, with setpriv to drop to the player); else why not.
std::string WhyNoOtherUser();

// Makes the case's directory and everything in it the player's.
void GiveToPlayer(const SimCase& c);
// Gives one entry (not what a link points to) to an owner, with a mode.
void SetOwner(const std::string& path, uid_t uid, gid_t gid, mode_t mode);

// Runs the simulator in the case's directory as the player.
SimResult RunAsPlayer(SimCase& c, const std::string& script, const std::vector<std::string>& simOptions = {},
                      const std::vector<std::string>& programArgs = {});

// The owner of an entry itself (a link's own owner), or -1 when it is missing.
long OwnerOf(const std::string& path);
