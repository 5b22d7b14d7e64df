#include "game/actors/piece_controller.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/shell/game_manager.h"

namespace game {

int PieceController::order = 0;

namespace {
// The alpha at which a fading piece counts as gone. Exactly 0 can miss by a rounding error: a hundred steps of
// 0.01 from 1 leave about 7e-7 in floats, and the piece would linger a frame beyond its hundred.
constexpr float kGoneAlpha = 1e-4f;
}  // namespace

void PieceController::InitPiece() {
  InitStaticMovieClip();
  engine::Random& random = engine::Engine::Current().random();
  _rendererPiece = spriteRenderer();
  _delayForDisappear = random.Range(_minDelayForDisappear, _maxDelayForDisappear);
  _deltaForDisappear = random.Range(kMinDeltaForDisappear, kMaxDeltaForDisappear);
  ++order;
  if (engine::SpriteRenderer* renderer = _rendererPiece.get()) {
    _colorPiece = renderer->color();
    // Pieces prepared later are drawn above the earlier ones, whoever owns them.
    renderer->SetSortingOrder(order);
  }
  rb = object().GetComponent<engine::Rigidbody2D>();
  // Asking the game manager before it exists would make it (and bring in the boot scene): a piece outside a game
  // run takes the full device.
  const bool lowDevice = GameManager::inited && GameManager::Instance().isLowDevice;
  rb.With([lowDevice](engine::Rigidbody2D& body) {
    body.SetCollisionDetection(lowDevice ? engine::CollisionDetectionMode2D::Discrete
                                         : engine::CollisionDetectionMode2D::Continuous);
  });
}

void PieceController::LivePiece() {
  CallLater("_StartDisappearing", _delayForDisappear, [this] { _isDisappearing = true; });
}

void PieceController::Update() {
  if (!_isDisappearing) return;
  _colorPiece.a -= _deltaForDisappear;
  _rendererPiece.With([this](engine::SpriteRenderer& renderer) { renderer.SetColor(_colorPiece); });
  if (_colorPiece.a <= kGoneAlpha) {
    _isDisappearing = false;  // removal takes effect at the end of the frame; never ask twice
    DestroyMovieClip();
  }
}

}  // namespace game
