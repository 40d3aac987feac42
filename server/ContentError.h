#pragma once

#include <stdexcept>

namespace vornith::server {

// Bad or missing authored content; the message names the file, the record and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vornith::server
