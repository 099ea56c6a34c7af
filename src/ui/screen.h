// Screen primitives, bevels and kept screen areas on the 640 x 480,
// 16-colour screen. Nothing clips: callers keep coordinates on screen.
#pragma once

#include <cstdint>

int ScreenMaxX();  // 639
int ScreenMaxY();  // 479

void PutPixel(int x, int y, int colour);
uint8_t GetPixel(int x, int y);
void DrawLine(int x1, int y1, int x2, int y2, int colour);
void DrawHSpan(int x, int y, int n, int colour);
void DrawVSpan(int x, int y, int n, int colour);
void DrawRect(int x1, int y1, int x2, int y2, int colour);
void FillBox(int x, int y, int w, int h, int colour);
void EtchedHLine(int x, int y, int n);
void EtchedVLine(int x, int y, int n);
void RaisedFrame(int x, int y, int w, int h);
void SunkenFrame(int x, int y, int w, int h);
void RaisedPanel(int x, int y, int w, int h, int colour);
void SunkenPanel(int x, int y, int w, int h, int colour);

// Bytes a SavedArea of the rectangle needs; 0 when above 65535.
uint16_t AreaSize(int x1, int y1, int x2, int y2);
// Keeps the rectangle, widened to whole 8-pixel column groups.
void SaveArea(int x1, int y1, int x2, int y2, uint8_t* buffer);
void RestoreArea(int x, int y, const uint8_t* buffer);
void MoveRows(int x1, int y1, int x2, int y2, int toY);
