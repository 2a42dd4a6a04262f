/*
 * Builds a demonstration scene in code that exercises the engine's sprites, sorting, masking,
 * tweens, particles, routines, touch and UI. Register stores a builder under the scene's name;
 * when called with a world, the builder makes that world current, creates the world objects, then
 * the canvas, and puts the previous world back. From then on the scene runs through component
 * updates, two endless routines and UI callbacks. Those hold weak references to what they change,
 * so they do nothing once their target is gone.
 */
#include "debug/EngineTestScene.h"

#include <string>
#include <vector>

#include "blocks/BlockPlaceholderArt.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/Input.h"
#include "engine/core/Physics2D.h"
#include "engine/core/Routine.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Built on the first call and shared by every piece, which is possible because the controller is
// const. The clip is named "Pop", the name TapToPop triggers.
std::shared_ptr<const AnimatorController> PopController() {
    static std::shared_ptr<const AnimatorController> made = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "engine-test-pop";
        auto& pop = c->AddClip("Pop", 0.3f);
        // The two tracks meet at 0.12 s with the same scale, 1.35, so the growth passes into the
        // shrink without a jump. The second ends at 0.3 s, the clip's length, back at scale 1.
        pop.tracks.push_back(
            AnimationTrack::Scale({1, 1, 1}, {1.35f, 1.35f, 1}, 0, 0.12f, AnimationEase::OutQuad));
        pop.tracks.push_back(
            AnimationTrack::Scale({1.35f, 1.35f, 1}, {1, 1, 1}, 0.12f, 0.3f, AnimationEase::InOutQuad));
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return made;
}

// The sprite's name also names the object. The size goes to the renderer and the collider rather
// than to the transform, whose scale the pop clip overwrites and leaves at 1; a size kept there
// would be lost at the first tap.
SpriteRenderer* Piece(const std::string& sprite, Vector3 pos, const std::string& layer = "Block",
                      int order = 0, float size = 1.f) {
    auto* go = GameObject::Create(sprite);
    go->transform().set_localPosition(pos);
    auto* r = go->AddComponent<SpriteRenderer>(sprite);
    r->size = {size, size};
    r->SetSorting(layer, order);
    go->AddComponent<BoxCollider2D>()->size = {size, size};
    go->AddComponent<Animator>()->SetController(PopController());
    return r;
}

// Pops the piece under a touch that the UI did not take; quits on the back key.
class TapToPop : public Component {
public:
    void Update() override {
        // Read before the camera test, so the back key still quits in a world without a camera.
        if (Input::GetKeyDown(KeyCode::Escape))
            gameObject()->world()->RequestQuit();
        Camera* cam = Camera::main();
        if (!cam)
            return;
        for (int i = 0; i < Input::touchCountForWorld(); ++i) {
            Touch t = Input::GetTouchForWorld(i);
            // Only the frame in which a touch begins counts, so a finger held down or dragged pops
            // one piece once.
            if (t.phase != TouchPhase::Began)
                continue;
            Vector3 p = cam->ScreenToWorldPoint(Vector3(t.position.x, t.position.y, 0));
            // One collider is taken per touch, so where pieces overlap a single one pops. A touch
            // on empty space does nothing.
            if (BoxCollider2D* hit = Physics2D::OverlapPoint({p.x, p.y}))
                if (auto* a = hit->GetComponent<Animator>())
                    a->SetTrigger("Pop");
        }
    }
};

// Moves its object to and fro with a routine, and bursts particles now and then.
class Showcase : public Component {
public:
    // Both are set by BuildWorld after the component is added. The routines look them up again on
    // each pass, so an unset or destroyed target only skips that pass.
    WeakRef<GameObject> mover;
    WeakRef<ParticleSystem> burst;

    void Start() override {
        StartCoroutine(MoveAround());
        StartCoroutine(Bursts());
    }

private:
    Routine MoveAround() {
        // The position is counted here, not read from the object, and advances per frame rather
        // than per second: crossing the 5 units from -2.5 to 2.5 takes about 100 frames.
        float x = -2.5f, step = 0.05f;
        while (true) {
            if (GameObject* go = mover.Get()) {
                Transform* t = &go->transform();
                x += step;
                // The direction turns only after x has passed an end, so the object may overshoot
                // by up to one step before coming back.
                if (x > 2.5f || x < -2.5f)
                    step = -step;
                // Only x is replaced; the height and depth given when the object was made are
                // kept.
                Vector3 p = t->localPosition();
                t->set_localPosition({x, p.y, p.z});
            }
            co_await NextFrame();
        }
    }
    Routine Bursts() {
        while (true) {
            // Plays before waiting, so the first burst comes at the start and later ones 0.8 s
            // apart.
            if (ParticleSystem* p = burst.Get())
                p->Play();
            co_await WaitForSeconds(0.8f);
        }
    }
};

// With equal anchors, size is the element's own size; with anchors apart, it is added to the
// stretch between them. So {0, 80} between {0, 1} and {1, 1} is a strip as wide as the parent and
// 80 high.
RectTransform* Element(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 pivot, Vector2 position, Vector2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->set_pivot(pivot);
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(position);
    return rt;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, TextAnchor align,
            Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 sizeDelta,
            Color color = Color::white()) {
    RectTransform* rt = Element(parent, name, anchorMin, anchorMax, {0.5f, 0.5f}, position, sizeDelta);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->set_text(text);
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    // Text lets touches through; otherwise the label covering the button would take its clicks.
    t->raycastTarget = false;
    return t;
}

void BuildWorld() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform().set_localPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = Color::FromRGBA(0x1D2330FF);
    camGo->AddComponent<TapToPop>();

    // A board-like backdrop on the tile layer.
    for (int col = 0; col < 10; ++col)
        for (int row = 0; row < 4; ++row) {
            // Ten by four cells at a pitch of 1.1, from (-7.4, 2.7) to (2.5, -0.6). The pieces
            // below use the same origin and pitch, so they sit in the cells' centres. The cells
            // have no collider, so a tap never lands on one.
            auto* cell = GameObject::Create("cell");
            cell->transform().set_localPosition(
                {-7.4f + 1.1f * static_cast<float>(col), 2.7f - 1.1f * static_cast<float>(row), 0});
            auto* r = cell->AddComponent<SpriteRenderer>((col + row) % 2 ? "bg2" : "bg1");
            r->size = {1.1f, 1.1f};
            r->SetSorting("Default", 0);
        }

    // The seven block colours, then the special pieces, then obstacles, covers and tiles.
    for (int i = 1; i <= 7; ++i)
        Piece("b" + std::to_string(i), {-7.4f + 1.1f * static_cast<float>(i - 1), 2.7f, 0});
    // The loop's bound is written out as 7 here and for the obstacles; a name added to either
    // array needs its bound changed too.
    const char* specials[] = {"R1_b1", "R0_b4", "T_b2", "B_b5", "UFO", "13", "r_boo"};
    for (int i = 0; i < 7; ++i) Piece(specials[i], {-7.4f + 1.1f * static_cast<float>(i), 1.6f, 0});
    const char* obstacles[] = {"ot2", "oto", "ocu2", "obr2", "obg1", "opo2", "brf"};
    for (int i = 0; i < 7; ++i) Piece(obstacles[i], {-7.4f + 1.1f * static_cast<float>(i), 0.5f, 0});
    // Covers and tiles drawn with what they cover: a tile under a block, covers over blocks.
    const char* under[] = {"b2", "b6", "b3", "b5"};
    // The three arrays are read together by index, one column each. An empty name means that the
    // column has no such piece.
    const char* over[] = {"opu2", "oro1", "oac1", ""};
    const char* tiles[] = {"tsp", "th1", "", "tsp4"};
    for (int i = 0; i < 4; ++i) {
        Vector3 p{-7.4f + 1.1f * static_cast<float>(i), -0.6f, 0};
        if (*tiles[i])
            Piece(tiles[i], p, "Tile", 1);
        // Drawn at 0.8 so that the full-size tile shows around it. The cover shares the block's
        // layer and lies above it by order, 5 against 0.
        Piece(under[i], p, "Block", 0, 0.8f);
        if (*over[i])
            Piece(over[i], p, "Block", 5);
    }

    // Sorting: made in the reverse of their drawing order, overlapping.
    Piece("FX_star", {1.6f, -0.4f, 0}, "Effect", 0, 0.9f);
    // Same layer as the next piece, so the order decides: b1 at 1 is drawn over b5 at 0 although
    // it was made first.
    Piece("b1", {1.3f, -0.6f, 0}, "Block", 1);
    Piece("b5", {1.0f, -0.8f, 0}, "Block", 0);
    Piece("th1", {0.7f, -1.0f, 0}, "Tile", 0, 1.2f);

    // A masked strip: a block sliding through shows only inside it.
    auto* maskGo = GameObject::Create("mask");
    maskGo->transform().set_localPosition({0, -2.6f, 0});
    // The mask spans x from -2.5 to 2.5, the range the slider's centre moves in, so at either end
    // about half of the block is hidden. The frame is 0.1 larger on each side.
    maskGo->AddComponent<SpriteMask>()->size = {5, 1.1f};
    auto* frame = GameObject::Create("mask_frame");
    frame->transform().set_localPosition({0, -2.6f, 0});
    auto* fr = frame->AddComponent<SpriteRenderer>("bar_frame");
    fr->size = {5.2f, 1.3f};
    fr->SetSorting("Tile", 0);
    // Starts at the x where MoveAround begins counting, so the first frame shows no jump.
    auto* slider = Piece("b7", {-2.5f, -2.6f, 0});
    slider->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;

    // A tween: the UFO breathes.
    auto* ufo = Piece("UFO", {-1.2f, -3.9f, 0});
    // Endless, 0.6 s each way: from 1 up to 1.25 and back.
    Tweens::Scale(ufo->transform(), 1.25f, 0.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);

    auto* fxGo = GameObject::Create("burst");
    fxGo->transform().set_localPosition({1.2f, -3.9f, 0});
    auto* burst = fxGo->AddComponent<ParticleSystem>();
    burst->SetSorting("Effect2", 0);
    burst->startColor = Color::FromRGBA(0xFFD54FFF);
    // The last byte is the alpha: particles start opaque and end fully transparent, so they fade
    // out.
    burst->endColor = Color::FromRGBA(0xFF704300);

    auto* show = camGo->AddComponent<Showcase>();
    show->mover = slider->gameObject();
    show->burst = burst;
}

void BuildUi() {
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<CanvasScaler>();
    canvasGo->AddComponent<Canvas>()->sortingOrder = 0;

    Label(canvasGo, "Title", "Nestwell 엔진 테스트 — engine test scene", 44, TextAnchor::MiddleCenter, {0, 1},
          {1, 1}, {0, -50}, {0, 80});
    Label(canvasGo, "Subtitle", "블록 일곱 색과 특수 블록 · seven block colours and the special pieces", 26,
          TextAnchor::MiddleCenter, {0, 1}, {1, 1}, {0, -105}, {0, 40}, Color::FromRGBA(0xB0BEC5FF));
    Label(canvasGo, "RightToLeft", "עברית: שלום עולם", 26, TextAnchor::MiddleRight, {0, 0}, {1, 0}, {-40, 40},
          {0, 40}, Color::FromRGBA(0xB0BEC5FF));

    // The button and its count.
    RectTransform* button =
        Element(canvasGo, EngineTestScene::kClickButton, {1, 1}, {1, 1}, {1, 1}, {-60, -170}, {460, 110});
    auto* img = button->gameObject()->AddComponent<Image>();
    img->sprite = "button_click";
    auto* btn = button->gameObject()->AddComponent<Button>();
    Text* count = Label(button->gameObject(), EngineTestScene::kClickLabel, "눌러 보세요 · Clicks: 0", 32,
                        TextAnchor::MiddleCenter, {0, 0}, {1, 1}, {}, {});
    // The count is shared with the listener, which keeps it alive after this function returns.
    auto clicks = std::make_shared<int>(0);
    btn->onClick.AddListener(btn, [count = WeakRef<Text>(count), clicks] {
        ++*clicks;
        if (Text* t = count.Get())
            t->set_text("눌러 보세요 · Clicks: " + std::to_string(*clicks));
    });

    // A reactive interval: a clock that ticks once per scaled second.
    Text* clock = Label(canvasGo, "IntervalClock", "타이머 · timer: 0 s", 26, TextAnchor::MiddleLeft, {0, 0},
                        {0.5f, 0}, {40, 40}, {0, 40}, Color::FromRGBA(0xB0BEC5FF));
    Observable::Interval(1.f)
        .Subscribe([clock = WeakRef<Text>(clock)](int64_t tick) {
            // Ticks count from 0, so the first one, a second after the start, writes 1 over the
            // label's initial 0.
            if (Text* t = clock.Get())
                t->set_text("타이머 · timer: " + std::to_string(tick + 1) + " s");
        })
        .AddTo(clock);

    // A scroll list.
    RectTransform* view =
        Element(canvasGo, EngineTestScene::kScrollView, {1, 1}, {1, 1}, {1, 1}, {-60, -310}, {460, 560});
    // Sits 30 below the button: that one starts 170 from the top and is 110 high, and this starts
    // at 310. The mask cuts off rows outside the view.
    view->gameObject()->AddComponent<Image>()->sprite = "panel_list";
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Anchored and pivoted at the top edge, so the list grows downwards as its height is set.
    RectTransform* content = Element(view->gameObject(), "content", {0, 1}, {1, 1}, {0.5f, 1}, {}, {});
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->childControlWidth = list->childForceExpandWidth = true;
    // 24 rows of 70, 23 gaps of 8 and 24 of padding make 1888, against a view of 560, so there is
    // plenty to scroll.
    list->resizeToContentHeight = true;
    list->spacing = 8;
    list->padding = {12, 12, 12, 12};
    for (int i = 1; i <= 24; ++i) {
        // The width of 0 is a placeholder: the layout group controls it and stretches each row to
        // 436, the view's 460 less the padding.
        RectTransform* row = Element(content->gameObject(), "row" + std::to_string(i), {0.5f, 0.5f},
                                     {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 70});
        auto* bg = row->gameObject()->AddComponent<Image>();
        bg->sprite = "slot_row";
        // Narrowed by 40 and moved right by 20, the text starts 40 from the row's left edge and
        // ends at its right edge.
        Label(row->gameObject(), "text", "항목 " + std::to_string(i) + " · item " + std::to_string(i), 28,
              TextAnchor::MiddleLeft, {0, 0}, {1, 1}, {20, 0}, {-40, 0}, Color::FromRGBA(0x263238FF));
    }
    scroll->content = content;
}

}  // namespace

void EngineTestScene::Register() {
    // Must run before the scene is built, since the pieces name their sprites there.
    BlockPlaceholderArt::Register();
    World::RegisterScene(kName, [](World& w) { Build(w); });
}

void EngineTestScene::Build(World& world) {
    // GameObject::Create takes no world, so the objects go to the current one; hence the switch
    // before building. If no world was current, this one stays so afterwards.
    World* previous = World::CurrentOrNull();
    world.MakeCurrent();
    BuildWorld();
    BuildUi();
    if (previous)
        previous->MakeCurrent();
}
