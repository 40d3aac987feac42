/*
 * Stores named parameters in one flat list that is searched linearly, which suits a handful of
 * entries. Setters go through Slot, which finds or creates an entry, while getters go through Find
 * and fall back when there is none.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace vornith::engine {

// Name and kind together form the key, so a float and a colour may share a name without
// overwriting each other. The reference holds only until the next entry is added, since growth can
// move the list.
MaterialPropertyBlock::Entry& MaterialPropertyBlock::Slot(std::string_view name, Kind kind) {
    for (Entry& e : m_kEntries)
        if (e.kind == kind && e.name == name) return e;
    Entry& added = m_kEntries.emplace_back();
    added.name.assign(name);
    added.kind = kind;
    return added;
}

const MaterialPropertyBlock::Entry* MaterialPropertyBlock::Find(std::string_view name, Kind kind) const {
    for (const Entry& e : m_kEntries)
        if (e.kind == kind && e.name == name) return &e;
    return nullptr;
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { Slot(name, Kind::Float).number = value; }

void MaterialPropertyBlock::SetColor(std::string_view name, Color value) { Slot(name, Kind::Color).color = value; }

void MaterialPropertyBlock::SetTexture(std::string_view name, std::string_view spriteName) {
    Slot(name, Kind::Texture).texture.assign(spriteName);
}

float MaterialPropertyBlock::GetFloat(std::string_view name, float fallback) const {
    const Entry* e = Find(name, Kind::Float);
    return e ? e->number : fallback;
}

Color MaterialPropertyBlock::GetColor(std::string_view name, Color fallback) const {
    const Entry* e = Find(name, Kind::Color);
    return e ? e->color : fallback;
}

// The view points into the entry, so use it before the block is changed.
std::string_view MaterialPropertyBlock::GetTexture(std::string_view name) const {
    const Entry* e = Find(name, Kind::Texture);
    return e ? std::string_view(e->texture) : std::string_view();
}

bool MaterialPropertyBlock::HasFloat(std::string_view name) const { return Find(name, Kind::Float) != nullptr; }

bool MaterialPropertyBlock::HasColor(std::string_view name) const { return Find(name, Kind::Color) != nullptr; }

}  // namespace vornith::engine
