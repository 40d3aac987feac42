#pragma once

namespace vornith::test {

// Mesa unloads its software driver with the last GL context; the leak checker of sanitizer builds then
// loses sight of the driver's own bookkeeping and reports it as ours. Keeping the driver loaded for the
// life of the test process keeps that noise out. Does nothing where the driver is elsewhere.
void KeepGraphicsDriverLoaded();

}  // namespace vornith::test
