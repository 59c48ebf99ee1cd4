#include "ZDHUD.h"

AZDHUD::~AZDHUD() = default;

void AZDHUD::DrawHUD()
{
    AHUD::DrawHUD();
}
