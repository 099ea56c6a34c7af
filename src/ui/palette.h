// Palette fades between black and the remembered palette.
#pragma once

void FadeOut(int stepMs);
void FadeIn(int stepMs);
void SetFadeLevel(int level);  // 0 to 63
