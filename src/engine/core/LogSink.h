#pragma once

#include <spdlog/common.h>

namespace vornith::engine {

// The sink that feeds AddLogListener's listeners; a logger the app installs as default must include it.
spdlog::sink_ptr LogListenerSink();

}  // namespace vornith::engine
