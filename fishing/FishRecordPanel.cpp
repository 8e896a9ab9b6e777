/*
 * Schedules its own removal on creation, as two delays back to back.
 */
#include "fishing/FishRecordPanel.h"

#include "engine/core/GameObject.h"

void FishRecordPanel::Awake() {
    Invoke([this] { tl::Object::Destroy(gameObject(), kRemoveSeconds); }, kShowSeconds);
}
