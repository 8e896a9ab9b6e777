#include "fishing/WaterFxWave.h"

#include "engine/core/GameObject.h"

using namespace tl;

void WaterFxWave::Start() {
    // Start, not Awake: the maker sets max_size right after instantiating the template.
    transform()->SetLocalScale({max_size, max_size, max_size});
    Object::Destroy(gameObject(), lifeSeconds);
}
