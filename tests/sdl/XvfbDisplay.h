#pragma once

#include <sys/types.h>

#include <string>

namespace vornith::test {

// A private virtual X display (Xvfb on a free display number) for one test process, with software
// OpenGL. DISPLAY points at it while it runs.
class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // False with the reason when no X server can be started here.
    bool Start(int width = 1280, int height = 720);
    const std::string& reason() const { return m_strReason; }
    const std::string& display() const { return m_strDisplay; }

private:
    pid_t m_iPid = -1;
    std::string m_strDisplay;
    std::string m_strReason;
};

}  // namespace vornith::test
