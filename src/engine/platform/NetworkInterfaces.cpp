/*
 * Asks the Linux kernel for its list of interface addresses over netlink and stops at the first
 * IPv4 or IPv6 address whose link is usable. RouteSocket owns the descriptor, sends the request
 * and receives the replies; the same descriptor also serves the ioctl calls for a link's flags. A
 * failure or timeout on the way counts as not reachable.
 */
#include "engine/platform/NetworkInterfaces.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace vornith::engine {

namespace {

// Large enough for any one reply of an address dump on a system with big pages.
constexpr size_t REPLY_BYTES = 32 * 1024;
// The kernel answers at once; this only keeps a broken socket from holding the frame.
constexpr suseconds_t REPLY_WAIT_MICROSECONDS = 200'000;

class RouteSocket {
public:
    // A failed socket call leaves a negative descriptor, so IsOpen has to be asked before anything
    // is sent.
    RouteSocket() : m_iSocket(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {
        if (m_iSocket < 0) return;
        timeval wait{};
        wait.tv_usec = REPLY_WAIT_MICROSECONDS;
        ::setsockopt(m_iSocket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    }
    ~RouteSocket() {
        if (m_iSocket >= 0) ::close(m_iSocket);
    }
    // A copy would close the same descriptor a second time.
    RouteSocket(const RouteSocket&) = delete;
    RouteSocket& operator=(const RouteSocket&) = delete;

    bool IsOpen() const { return m_iSocket >= 0; }

    bool RequestAddresses() {
        // Header and body go out as one message of 16 + 8 = 24 bytes. The braces zero the fields
        // not set below.
        struct {
            nlmsghdr kHeader;
            ifaddrmsg kBody;
        } request{};
        request.kHeader.nlmsg_len = sizeof(request);
        request.kHeader.nlmsg_type = RTM_GETADDR;
        request.kHeader.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
        request.kHeader.nlmsg_seq = SEQUENCE;
        request.kBody.ifa_family = AF_UNSPEC;
        // nl_pid stays 0, which addresses the kernel.
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        return ::sendto(m_iSocket, &request, sizeof(request), 0, reinterpret_cast<const sockaddr*>(&kernel),
                        sizeof(kernel)) == static_cast<ssize_t>(sizeof(request));
    }

    // The link's own flags, as the interface list shows them on each of its addresses; 0 for a link gone.
    unsigned LinkFlags(uint32_t iIndex) const {
        // SIOCGIFFLAGS finds the link by name, so the first call must turn the index into a name
        // in the same request.
        ifreq request{};
        request.ifr_ifindex = static_cast<int>(iIndex);
        if (::ioctl(m_iSocket, SIOCGIFNAME, &request) != 0) return 0;
        if (::ioctl(m_iSocket, SIOCGIFFLAGS, &request) != 0) return 0;
        // ifr_flags is a signed short; going through unsigned short keeps a set top bit from
        // spreading into the upper bits.
        return static_cast<unsigned short>(request.ifr_flags);
    }

    // Folds errors, the receive timeout and an empty read into -1, so a caller has one failure to
    // test.
    int Receive(char* pBuffer, size_t iSize) const {
        const ssize_t received = ::recv(m_iSocket, pBuffer, iSize, 0);
        return received > 0 ? static_cast<int>(received) : -1;
    }

    static constexpr uint32_t SEQUENCE = 1;

private:
    int m_iSocket;
};

bool Usable(unsigned iFlags) { return !(iFlags & IFF_LOOPBACK) && (iFlags & IFF_UP) && (iFlags & IFF_RUNNING); }

}  // namespace

bool HasReachableInterface() {
    RouteSocket socket;
    if (!socket.IsOpen() || !socket.RequestAddresses()) return false;
    // The buffer is read through nlmsghdr pointers, so it needs that type's alignment.
    alignas(nlmsghdr) char reply[REPLY_BYTES];
    while (true) {
        // A dump may span several replies. The outer loop goes on until an address fits, the end
        // marker arrives or a receive fails.
        int left = socket.Receive(reply, sizeof(reply));
        if (left < 0) return false;
        // NLMSG_NEXT also lowers left by the aligned message length, and NLMSG_OK checks that a
        // whole message remains.
        for (auto* message = reinterpret_cast<const nlmsghdr*>(reply); NLMSG_OK(message, left);
             message = NLMSG_NEXT(message, left)) {
            if (message->nlmsg_seq != RouteSocket::SEQUENCE) continue;
            // The end marker means that no address passed the tests below.
            if (message->nlmsg_type == NLMSG_DONE || message->nlmsg_type == NLMSG_ERROR) return false;
            if (message->nlmsg_type != RTM_NEWADDR || message->nlmsg_len < NLMSG_LENGTH(sizeof(ifaddrmsg))) continue;
            const auto* address = static_cast<const ifaddrmsg*>(NLMSG_DATA(message));
            if (address->ifa_family != AF_INET && address->ifa_family != AF_INET6) continue;
            if (Usable(socket.LinkFlags(address->ifa_index))) return true;
        }
    }
}

}  // namespace vornith::engine
