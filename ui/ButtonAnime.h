#pragma once
// Press feedback: a button grows a little while the pointer is over it or holds it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

class ButtonAnime : public tl::Component,
                    public tl::IPointerEnterHandler,
                    public tl::IPointerExitHandler,
                    public tl::IPointerDownHandler,
                    public tl::IPointerUpHandler {
public:
    float Rate = 1.15f;
    float btnTime = 0.25f;
    tl::Vec3 BaseScale{1, 1, 1};

    void Start() override;
    void OnPointerEnter(tl::PointerEventData& e) override;
    void OnPointerExit(tl::PointerEventData& e) override;
    void OnPointerDown(tl::PointerEventData& e) override;
    void OnPointerUp(tl::PointerEventData& e) override;

private:
    void ScaleTo(tl::Vec3 scale);
};
