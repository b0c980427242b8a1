// Sprite statements: PROPSPRITE, MOVESPRITE, SHIFTSPRITE, FREESPRITE, HIDESPRITE and
// FREEALLSPRITES, each a call of a sprite-table routine of the runtime.
#include <array>

#include "statements/generators.h"
#include "statements/video_common.h"
#include "tarnwick/compile_messages.h"

namespace tarnwick {
namespace {

using video::ArgumentRule;
using video::CallStatement;

constexpr std::array<std::string_view, 1> kOneSpriteMessage{MessageText(Message::ArgumentIntegerOrLong)};

// The fast paths take the sprite in d1, the second argument in d2 and the third in d0.
constexpr std::array<optimise::RegisterArgument, 3> kSpriteRegisters{{{"d1"}, {"d2"}, {"d0"}}};

constexpr CallStatement kPropSprite{ArgumentRule::Checked, video::kOrdinalNumberMessages, 3, "\tjsr\tpropsprite",
                                    "propsprite_fast", kSpriteRegisters};
constexpr CallStatement kMoveSprite{ArgumentRule::Checked, video::kOrdinalNumberMessages, 3, "\tjsr\tmovesprite",
                                    "movesprite_fast", kSpriteRegisters};
constexpr CallStatement kShiftSprite{ArgumentRule::Checked, video::kOrdinalNumberMessages, 3, "\tjsr\tshiftsprite",
                                     "shiftsprite_fast", kSpriteRegisters};
constexpr CallStatement kFreeSprite{ArgumentRule::Checked, kOneSpriteMessage, 1, "\tjsr\tsprites_kill"};
constexpr CallStatement kHideSprite{ArgumentRule::Checked, kOneSpriteMessage, 1, "\tjsr\thide_spritess"};
constexpr CallStatement kFreeAllSprites{ArgumentRule::Checked, {}, 0, "\tjsr\tsprites_init"};

}  // namespace

// PROPSPRITE sprite, tile, palette: the sprite's attribute word.
void GeneratePropSprite(CompileState& state) { video::GenerateCall(state, kPropSprite); }

// MOVESPRITE sprite, x, y: an absolute position; SHIFTSPRITE sprite, dx, dy: a relative one.
void GenerateMoveSprite(CompileState& state) { video::GenerateCall(state, kMoveSprite); }

void GenerateShiftSprite(CompileState& state) { video::GenerateCall(state, kShiftSprite); }

// FREESPRITE sprite: the entry goes back to the free ones; HIDESPRITE sprite: off the screen.
void GenerateFreeSprite(CompileState& state) { video::GenerateCall(state, kFreeSprite); }

void GenerateHideSprite(CompileState& state) { video::GenerateCall(state, kHideSprite); }

void GenerateFreeAllSprites(CompileState& state) { video::GenerateCall(state, kFreeAllSprites); }

}  // namespace tarnwick
