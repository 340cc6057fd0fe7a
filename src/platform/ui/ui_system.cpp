#include "platform/ui/ui_system.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/sprite_decodes.h"
#include "platform/ui/ui_fonts.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace burrow {

UiSystem::UiSystem(Resources& resources, std::string fontPath)
    : resources_(resources),
      fontPath_(std::move(fontPath)),
      sprites_(std::make_unique<SpriteAtlas>()),
      decodes_(std::make_unique<SpriteDecodes>()),
      fonts_(std::make_unique<UiFonts>(fontPath_)) {}

UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(Vec2 size) {
  size = glm::max(size, Vec2(1));
  if (size == screenSize_) return;
  screenSize_ = size;
  Layout();
}

void UiSystem::SetSafeArea(const ScreenInsets& insets) {
  if (insets == safeArea_) return;
  safeArea_ = insets;
  Layout();
}

ScreenInsets UiSystem::usableSafeArea() const {
  ScreenInsets usable{std::max(safeArea_.left, 0.f), std::max(safeArea_.top, 0.f), std::max(safeArea_.right, 0.f),
                      std::max(safeArea_.bottom, 0.f)};
  if (!(usable.left + usable.right < screenSize_.x)) usable.left = usable.right = 0;
  if (!(usable.top + usable.bottom < screenSize_.y)) usable.top = usable.bottom = 0;
  return usable;
}

void UiSystem::AddCanvas(Canvas& canvas) {
  RemoveCanvas(canvas);
  ++canvasesVersion_;
  canvases_.push_back({Handle<Canvas>(&canvas), nextCanvasOrder_++});
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  ++canvasesVersion_;
  std::erase_if(canvases_, [&](const CanvasEntry& e) { return !e.canvas || e.canvas.TryGet() == &canvas; });
}

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<const CanvasEntry*> live;
  for (const auto& entry : canvases_)
    if (entry.canvas && entry.canvas->isActiveAndEnabled()) live.push_back(&entry);
  std::stable_sort(live.begin(), live.end(), [](const CanvasEntry* a, const CanvasEntry* b) {
    const int sa = a->canvas->sortingOrder(), sb = b->canvas->sortingOrder();
    return sa != sb ? sa < sb : a->order < b->order;
  });
  std::vector<Canvas*> out;
  for (const auto* entry : live) out.push_back(entry->canvas.TryGet());
  return out;
}

UiSystem::LayoutInputs UiSystem::CurrentInputs() const {
  const World* world = nullptr;
  for (const auto& entry : canvases_)
    if (const Canvas* canvas = entry.canvas.TryGet()) {
      world = &canvas->world();
      break;
    }
  return {world ? world->structureVersion() : 0, canvasesVersion_, screenSize_, safeArea_};
}

void UiSystem::Layout() {
  // Placement derives from the hierarchy, the rect transforms' settings and the screen; while
  // none of them moved only the canvases themselves are kept on the screen (code may move them).
  const LayoutInputs inputs = CurrentInputs();
  const bool unchanged = inputs == laidOut_;
  for (Canvas* canvas : canvases()) {
    if (const auto rect = canvas->node().GetComponent<RectTransform>()) rect->SyncToParent();
    if (unchanged) continue;
    canvas->node().ForEachDescendant([](Node& node) {
      if (const auto rect = node.GetComponent<RectTransform>()) rect->SyncToParent();
    });
  }
  laidOut_ = inputs;
}

namespace {

using GroupSeen = std::function<void(const CanvasGroup&)>;

void Walk(Node& node, GroupState state, const std::function<void(Graphic&, const GroupState&)>& visit,
          const GroupSeen* seen = nullptr) {
  if (!node.activeInHierarchy()) return;
  for (const auto& group : node.GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    if (seen) (*seen)(*group);
    state.alpha *= group->alpha();
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
    state.interactable = state.interactable && group->interactable();
  }
  for (const auto& component : node.components()) {
    auto* graphic = component->As<Graphic>();
    if (graphic && graphic->isActiveAndEnabled()) visit(*graphic, state);
  }
  for (Node* child : node.children()) Walk(*child, state, visit, seen);
}

}  // namespace

void UiSystem::WalkDrawOrder(const std::function<void(Graphic&, const GroupState&)>& visit) const {
  for (Canvas* canvas : canvases()) Walk(canvas->node(), GroupState{}, visit);
}

std::vector<Graphic*> UiSystem::RaycastAll(const Vec2& screen) const {
  std::vector<Graphic*> hits;
  WalkDrawOrder([&](Graphic& graphic, const GroupState& state) {
    if (!graphic.raycastTarget() || !state.blocksRaycasts) return;
    const auto rect = graphic.node().GetComponent<RectTransform>();
    if (rect && rect->ContainsScreenPoint(screen)) hits.push_back(&graphic);
  });
  std::reverse(hits.begin(), hits.end());  // last drawn is on top
  return hits;
}

Graphic* UiSystem::Raycast(const Vec2& screen) const {
  const auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

bool UiSystem::DrawnUnchanged() const {
  if (!listBuilt_ || CurrentInputs() != drawnInputs_ || fonts_->generation() != drawnFontGeneration_) return false;
  for (const DrawnCanvas& c : drawnCanvases_)
    if (c.canvas->sortingOrder() != c.sortingOrder) return false;
  for (const DrawnGroup& g : drawnGroups_)
    if (g.group->alpha() != g.alpha) return false;
  for (const DrawnGraphic& g : drawnGraphics_)
    if (g.graphic->lookVersion() != g.look || g.graphic->transform().version() != g.pose) return false;
  return true;
}

const UiDrawList& UiSystem::BuildDrawList() {
  // The fonts count frames and may empty the atlas (a new generation): told every frame.
  canvasScales_.clear();
  for (const auto& entry : canvases_)
    if (const Canvas* canvas = entry.canvas.TryGet()) canvasScales_.push_back(canvas->ScaleFor(screenSize_));
  fonts_->BeginFrame(canvasScales_);
  // An idle UI costs a look at what the last list was made from, not a walk of the tree.
  if (DrawnUnchanged()) {
    fonts_->Refresh();
    return drawList_;
  }
  drawnGraphics_.clear();
  drawnGroups_.clear();
  drawnCanvases_.clear();
  const GroupSeen seen = [&](const CanvasGroup& group) { drawnGroups_.push_back({&group, group.alpha()}); };

  // Each graphic's quads, split by texture, are one element with screen bounds. The arrays
  // live on between frames; a frame whose quads are those of the last one keeps its list.
  std::vector<UiQuad>& quads = building_;
  std::vector<Element>& elements = elements_;
  quads.clear();
  elements.clear();
  const auto visit = [&](Graphic& graphic, const GroupState& state) {
    if (!graphic.node().GetComponent<RectTransform>()) return;
    const std::size_t begin = quads.size();
    World::Guard("BuildQuads", &graphic, [&] { graphic.BuildQuads(quads, state.alpha); });
    // Read once so the pose is clean: a later move of the node or an ancestor then moves
    // its version (a pose left dirty would not notice an ancestor moving again).
    graphic.transform().localToWorld();
    drawnGraphics_.push_back({&graphic, graphic.lookVersion(), graphic.transform().version()});
    for (std::size_t i = begin; i < quads.size(); ++i) {
      const UiQuad& q = quads[i];
      UiRect box{q.corners[0].position, q.corners[0].position};
      for (const auto& v : q.corners) {
        box.min = glm::min(box.min, v.position);
        box.max = glm::max(box.max, v.position);
      }
      if (!elements.empty() && elements.back().first + elements.back().count == i && elements.back().texture == q.texture &&
          elements.back().first >= begin) {
        auto& e = elements.back();
        ++e.count;
        e.bounds.min = glm::min(e.bounds.min, box.min);
        e.bounds.max = glm::max(e.bounds.max, box.max);
      } else {
        elements.push_back({q.texture, i, 1, box});
      }
    }
  };
  for (Canvas* canvas : canvases()) {
    drawnCanvases_.push_back({canvas, canvas->sortingOrder()});
    Walk(canvas->node(), GroupState{}, visit, &seen);
  }
  // Taken after the walk: a rect transform placed on its first read moves the structure.
  drawnInputs_ = CurrentInputs();
  drawnFontGeneration_ = fonts_->generation();
  fonts_->Refresh();
  const bool same = quads.size() == quads_.size() &&
                    (quads.empty() || std::memcmp(quads.data(), quads_.data(), quads.size() * sizeof(UiQuad)) == 0);
  if (same && listBuilt_) return drawList_;
  std::swap(quads, quads_);
  listBuilt_ = true;

  // Batching without changing the picture: an element may move ahead of earlier ones that it
  // does not overlap. Depth = how many texture changes must lie beneath it; then group by
  // depth and texture. Overlapping elements keep their order.
  std::vector<const UiTexture*>& ranks = textureRanks_;
  ranks.clear();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    Element& e = elements[i];
    const auto rank = std::find(ranks.begin(), ranks.end(), e.texture);
    e.textureRank = static_cast<int>(rank - ranks.begin());
    if (rank == ranks.end()) ranks.push_back(e.texture);
    for (std::size_t j = 0; j < i; ++j) {
      const Element& below = elements[j];
      const bool overlap = e.bounds.min.x < below.bounds.max.x && below.bounds.min.x < e.bounds.max.x &&
                           e.bounds.min.y < below.bounds.max.y && below.bounds.min.y < e.bounds.max.y;
      if (overlap) e.depth = std::max(e.depth, below.depth + (below.texture != e.texture ? 1 : 0));
    }
  }
  std::stable_sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.textureRank < b.textureRank;
  });

  drawList_.Clear();
  for (const Element& e : elements)
    for (std::size_t i = e.first; i < e.first + e.count; ++i) drawList_.AddQuad(e.texture, quads_[i].corners);
  return drawList_;
}

std::shared_ptr<const Sprite> UiSystem::LoadSprite(std::string_view path) {
  const std::string key(path);
  if (const auto it = spriteCache_.find(key); it != spriteCache_.end()) {
    decodes_->Take(key);  // still packed: a decode made ahead of this load is not needed
    return it->second;
  }
  const auto file = resources_.Locate(path, ".png");
  if (!file) {
    log::Error("sprite \"" + key + "\" not found under the content root");
    return nullptr;
  }
  const auto decoded = decodes_->Take(key);
  auto sprite = decoded ? sprites_->Add(key, decoded->width, decoded->height, decoded->pixels())
                        : sprites_->LoadFile(key, *file);
  if (sprite) spriteCache_[key] = sprite;
  return sprite;
}

std::shared_ptr<const void> UiSystem::DecodeSpriteAhead(std::string_view path) {
  if (!IsSafeResourcePath(path)) return nullptr;
  const auto file = resources_.Locate(path, ".png");
  return file ? decodes_->DecodeAhead(std::string(path), *file) : nullptr;
}

void UiSystem::ReleaseUnusedSprites() {
  // Only what frees a whole page: a sprite let go of on a page that stays would save nothing
  // and, asked for again, be read onto another page.
  std::set<const Sprite*> unheld;
  for (const auto& [path, sprite] : spriteCache_)
    if (sprite.use_count() == 1) unheld.insert(sprite.get());
  if (unheld.empty()) return;
  const auto pages = sprites_->PagesFreedBy([&](const Sprite& sprite) { return unheld.contains(&sprite); });
  if (pages.empty()) return;
  std::erase_if(spriteCache_, [&](const auto& entry) {
    return unheld.contains(entry.second.get()) &&
           std::find(pages.begin(), pages.end(), entry.second->texture) != pages.end();
  });
  sprites_->ReleaseUnused();
}

const Sprite& UiSystem::whiteSprite() { return sprites_->white(); }

GlyphCache& UiSystem::font() { return fonts_->font(); }

const UiTexture* UiSystem::fontTexture(int page) { return fonts_->texture(page); }

std::shared_ptr<const Sprite> LoadSprite(std::string_view path) {
  if (!Engine::HasCurrent()) return nullptr;
  UiSystem* ui = Engine::Current().TryService<UiSystem>();
  if (!ui) {
    log::Error("sprite \"" + std::string(path) + "\": no UI system");
    return nullptr;
  }
  return ui->LoadSprite(path);
}

}  // namespace burrow
