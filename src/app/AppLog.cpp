/*
 * Builds one logger from the stderr sink, a rotating file sink and the engine's listener sink, and
 * makes it spdlog's default. If the file cannot be opened, only its sink is left out: the logger
 * is installed all the same, and the caller learns of it from the result.
 */
#include "app/AppLog.h"

#include <memory>
#include <vector>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/LogSink.h"

namespace vornith::app {

namespace {

constexpr size_t LOG_FILE_BYTES = 8 * 1024 * 1024;
// Counts the rotated files beside the current one, so the logs take up to about 24 MiB.
constexpr size_t LOG_FILES_KEPT = 2;

}  // namespace

bool SetupLogging(const std::filesystem::path& file, bool bVerbose, std::string& error) {
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    bool fileOpen = true;
    try {
        // The final true rotates on opening, so a run starts with an empty file however small the
        // last one was.
        sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), LOG_FILE_BYTES,
                                                                               LOG_FILES_KEPT, true));
    } catch (const spdlog::spdlog_ex& e) {
        error = "cannot write the log file " + file.string() + ": " + e.what();
        fileOpen = false;
    }
    sinks.push_back(engine::LogListenerSink());
    auto logger = std::make_shared<spdlog::logger>("vornith", sinks.begin(), sinks.end());
    logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    logger->set_level(bVerbose ? spdlog::level::debug : spdlog::level::info);
    // Lines are few; flushing each keeps the file whole if the process dies.
    logger->flush_on(spdlog::level::trace);
    spdlog::set_default_logger(logger);
    return fileOpen;
}

}  // namespace vornith::app
