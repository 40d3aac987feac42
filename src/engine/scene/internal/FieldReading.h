#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentFields.h"

namespace vornith::engine {

// One component's fields while its factory reads them: the objects handed out (the component and any nested
// object) and the names read in each.
struct ComponentFields::Reading {
    struct View {
        const nlohmann::json* Object;
        std::string Prefix;  // "components[2]." or "components[2].states[0]."
        std::vector<std::string_view> Read;
    };

    // kComponent outlives the reading; fnObjectPath is asked only when a field is at fault.
    Reading(const nlohmann::json& kComponent, std::string strPrefix, const std::string& strFile,
            std::function<std::string()> fnObjectPath);

    ComponentFields Root() { return ComponentFields(*this, 0); }
    size_t AddView(const nlohmann::json& kObject, std::string strPrefix);
    // The field, marked read; nullptr when absent.
    const nlohmann::json* Take(size_t iView, std::string_view strName);
    [[noreturn]] void Fail(size_t iView, std::string_view strField, std::string_view strProblem) const;
    // Throws for the first field that nobody read.
    void Finish() const;

    std::vector<View> Views;
    const std::string& File;
    std::function<std::string()> ObjectPath;
};

}  // namespace vornith::engine
