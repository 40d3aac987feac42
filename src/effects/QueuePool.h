#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

namespace vornith {

// A fixed crowd of instances of one template, made up front under one parent and handed out and taken back without
// making or destroying objects; it grows by one only when every instance is in use. T is the component the callers
// work with, on the template's root.
template <class T>
class QueuePool {
public:
    // Makes iCount instances of the scene template strTemplate, switched off, under pParent (their local placement
    // is the template's). Forgets whatever the pool held before.
    void Create(engine::Scene& kScene, std::string strTemplate, engine::GameObject* pParent, int iCount) {
        m_pScene = &kScene;
        poolList.clear();
        poolQueue.clear();
        myPrefab = std::move(strTemplate);
        myParent = pParent;
        for (int i = 0; i < iCount; ++i) MakeOne();
    }

    // An idle instance, switched on; a new one when none is idle. None when the template makes no T.
    T* GetItemFromPool() {
        while (!poolQueue.empty() && !poolQueue.front()) poolQueue.pop_front();
        if (poolQueue.empty() && !MakeOne()) return nullptr;
        T* item = poolQueue.front().Get();
        poolQueue.pop_front();
        item->gameObject().SetActive(true);
        return item;
    }

    void ReleaseItem(T* pItem) {
        if (!pItem) return;
        pItem->gameObject().SetActive(false);
        poolQueue.emplace_back(pItem);
    }

    void ReleaseAllItems() {
        poolQueue.clear();
        for (const engine::Handle<T>& handle : poolList)
            if (T* item = handle.Get()) ReleaseItem(item);
    }

    // Destroys the idle instances; those in use stay the pool's.
    void Clear() {
        while (!poolQueue.empty()) {
            T* item = poolQueue.front().Get();
            poolQueue.pop_front();
            if (!item) continue;
            std::erase_if(poolList, [&](const engine::Handle<T>& handle) { return handle == item; });
            m_pScene->Destroy(&item->gameObject());
        }
    }

    // Instances the pool owns, in use or idle.
    size_t Count() const { return poolList.size(); }
    size_t IdleCount() const { return poolQueue.size(); }

private:
    T* MakeOne() {
        if (!m_pScene) return nullptr;
        engine::GameObject* object = m_pScene->Instantiate(myPrefab, myParent.Get());
        if (!object) return nullptr;
        T* item = object->GetComponent<T>();
        if (!item) {
            m_pScene->Destroy(object);
            return nullptr;
        }
        object->SetActive(false);
        poolList.emplace_back(item);
        poolQueue.emplace_back(item);
        return item;
    }

    engine::Scene* m_pScene = nullptr;
    std::vector<engine::Handle<T>> poolList;
    std::deque<engine::Handle<T>> poolQueue;
    std::string myPrefab;
    engine::Handle<engine::GameObject> myParent;
};

}  // namespace vornith
