/*
 * Builds a new property block on waking and shares it statically.
 */
#include "game/objects/block_color_changer.h"

void BlockColorChanger::Awake() {
  _block = std::make_shared<host::MaterialPropertyBlock>();
  _block->SetColor(Em, fallBlockColor);
}
