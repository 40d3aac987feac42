#pragma once

namespace vornith::engine {
class Transform;
}

namespace vornith {

// What the in-match camera follows and where it must stay; the match answers. Either may be missing.
class CameraSubject {
public:
    virtual const engine::Transform* FollowedHero() const = 0;
    virtual const engine::Transform* ArenaBox() const = 0;

protected:
    ~CameraSubject() = default;
};

}  // namespace vornith
