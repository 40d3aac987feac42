#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vornith::test {

// Collects the lines written to the default logger while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& strLine) const;
    bool ContainsPrefix(const std::string& strPrefix) const;
    void Clear();

private:
    struct Sink;
    std::shared_ptr<Sink> m_pSink;
};

}  // namespace vornith::test
