#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace vornith::engine {

// Runs the routines of every component: each one starts at once and is resumed in the Routines phase
// once what it waits for has come. A routine ends when it returns, when it is stopped, when its owner is
// destroyed and when its owner's object is switched off. Idle frames allocate nothing.
class Routines : public Service {
public:
    explicit Routines(World& world);
    ~Routines() override;
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // Runs routine up to its first wait. An empty handle when the routine is empty or the owner's
    // object is switched off (then it does not run at all).
    RoutineHandle Start(Component& owner, Routine routine);
    // A chain that is running right now (it stops itself) ends at its next wait.
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

private:
    using Task = detail::RoutineTask;

    void Tick();
    bool IsReady(const Task& task) const;
    void Resume(Task& task);
    void RequestStop(Task& task);
    void End(size_t index);
    void EndByPointer(const Task* task);
    void DetachOwner(Task& task);
    void CompactIfIdle();

    World& m_kWorld;
    int m_iHookId = 0;
    std::vector<std::unique_ptr<Task>> m_kTasks;  // empty slots are compacted when nothing runs
    uint64_t m_iNextId = 1;
    int m_iBusy = 0;
    bool m_bHasEmptySlots = false;
};

}  // namespace vornith::engine
