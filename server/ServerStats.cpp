/*
 * Copies the live atomic counters into a plain struct, loading each separately, so values read
 * during traffic may lie moments apart.
 */
#include "server/ServerStats.h"

namespace vornith::server {

StatsSnapshot Snapshot(const ServerStats& s) {
    // Filled by position: keep this order equal to the field order of StatsSnapshot, since swapped
    // counters would still compile.
    return StatsSnapshot{
        s.ConnectionsAccepted.load(), s.ConnectionsRefused.load(),    s.ConnectionsOversized.load(),
        s.ConnectionsFlooding.load(), s.ConnectionsIdle.load(),       s.ConnectionsSlowReader.load(),
        s.PacketsReceived.load(),     s.PacketsMalformed.load(),      s.PacketsWrongSender.load(),
        s.PacketsBeforeLogin.load(),  s.PacketsRejected.load(),       s.PacketsIgnored.load(),
        s.LoginsAccepted.load(),      s.LoginsVersionRejected.load(), s.LoginsBanned.load(),
        s.StorageFailures.load(),     s.SessionsOnline.load(),
    };
}

}  // namespace vornith::server
