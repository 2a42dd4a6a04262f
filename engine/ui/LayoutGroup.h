#pragma once
// Layout groups place the active children of their element. Each child is pinned to the group's
// top-left corner and given a position (and, where the group controls it, a size); whatever the
// child's anchors said before is replaced. Horizontal and vertical groups line the children up
// with `spacing` between them inside `padding`; `childAlignment` places the row (or column) when
// it is smaller than the group. A group that controls its children's width / height sizes each to
// its preferred size (a text's, a nested group's, else its current size) or, with force expand,
// shares the whole free length among them. With resizeToContentWidth / Height the group's own
// rectangle takes its content's size (a scroll view's list).
//
// Layout runs before anything reads the children's rectangles: in the frame's UI pass and
// whenever a child's rectangle is asked for.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    static constexpr UIRole kUIRole = UIRole::LayoutGroup;
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool resizeToContentWidth = false;
    bool resizeToContentHeight = false;

    // The size of the content with the padding, in the group's units.
    virtual Vector2 PreferredSize() = 0;
    // Places the children now.
    void ApplyLayout();

    // A child's preferred size as layout groups see it: what its content asks for (a nested
    // group's content, a text, an image's sprite when its size is known); along an axis the
    // group controls, a child with no such content asks for nothing, elsewhere it keeps the size
    // it has (so that a controlled size never feeds back into itself).
    static Vector2 PreferredSizeOf(RectTransform* child, bool controlWidth = false,
                                   bool controlHeight = false);
    // The enabled layout group on the object, if any.
    static LayoutGroup* ActiveOn(const GameObject* go);

protected:
    std::vector<RectTransform*> LayoutChildren();
    virtual void Arrange(RectTransform* self, const std::vector<RectTransform*>& children) = 0;
    // 0, 0.5 or 1 along x (left to right) and y (top to bottom) for the child alignment.
    Vector2 AlignmentFactors() const;
    static void Place(RectTransform* child, Vector2 topLeft, Vector2 size);

private:
    bool applying_ = false;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    Vector2 PreferredSize() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange(RectTransform* self, const std::vector<RectTransform*>& children) override;

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
