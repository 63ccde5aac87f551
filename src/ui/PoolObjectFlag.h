#pragma once
// Marks an object made by a pool with the template it was made from, so the
// pool hands it out again only for that template.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace ToolScripts {

class PoolObjectFlag : public engine::Component {
public:
    std::shared_ptr<const engine::Prefab> Spawner;
};

}  // namespace ToolScripts
