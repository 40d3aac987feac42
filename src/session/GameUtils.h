#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace vornith {

namespace engine::ui {
class Animation;
}

// An enumeration whose values run from 0 to N - 1 states N by specialising this, so GameUtils::Random can draw one
// of its values.
template <class E>
inline constexpr int ENUM_COUNT = 0;

class GameUtils {
public:
    // Cleans typed text (nicknames, chat) so it never carries the packet braces, the field delimiter or
    // the '$' of stored friend records. Chat mode keeps punctuation. When nothing survives, strDefault
    // is returned with only the run-of-blanks rule applied.
    static std::string RemoveInvalidChars(const std::string& str, bool bChat, const std::string& strDefault);

    // Timer texts of the chest, quest, shop and deal screens ("2h 1min ", "2min 30sec"), and of the season
    // ("1 days 1h 1min ").
    static std::string GetTimeStringFromSeconds(int64_t iSeconds);
    static std::string GetTimeStringFromSecondsWithDays(int64_t iSeconds);

    // Switches every child off, then the one at strChildName (a path below pTransform) on, and returns it;
    // nullptr when either is missing (the children stay off).
    static engine::GameObject* ActivateChild(engine::GameObject* pTransform, std::string_view strChildName);
    static void DeactivateChildren(engine::GameObject* pTransform);
    // Last child first; bImmediate destroys at once, otherwise at the end of the frame.
    static void DestroyChildren(engine::GameObject* pTransform, bool bImmediate);
    // The object at the name or path below pNode; otherwise the first node, depth first through the children in
    // order, below which it is found.
    static engine::GameObject* FindChildRecursive(engine::GameObject* pNode, std::string_view strChildName);
    // The animation's default clip at time 0, posed on its object.
    static void Reset(engine::ui::Animation* pAnim);

    // A uniformly chosen element; nullptr when there is none.
    template <class T>
    static const T* Random(engine::Random& kRandom, const std::vector<T>& kList) {
        return PickFrom(kRandom, kList.data(), kList.size());
    }
    template <class T, size_t N>
    static const T* Random(engine::Random& kRandom, const std::array<T, N>& kArray) {
        return PickFrom(kRandom, kArray.data(), N);
    }
    // A uniformly chosen value of the enumeration eType belongs to (its value is not read).
    template <class E>
    requires(std::is_enum_v<E>&& ENUM_COUNT<E> > 0) static E Random(engine::Random& kRandom, E /*eType*/) {
        return static_cast<E>(kRandom.Range(0, ENUM_COUNT<E>));
    }

    // Every T on kNode and below it, switched off or not: the node's own first, then each child's subtree in order.
    template <class T>
    static std::vector<T*> GetAllComponents(const engine::GameObject& kNode) {
        std::vector<T*> found;
        kNode.GetComponentsInChildren(found, true);
        return found;
    }

private:
    template <class T>
    static const T* PickFrom(engine::Random& kRandom, const T* pItems, size_t iCount) {
        if (iCount == 0) return nullptr;
        return pItems + kRandom.Range(0, static_cast<int>(iCount));
    }
};

}  // namespace vornith
