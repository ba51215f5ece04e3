// The built-in pictures, decoded and drawn.
#include <gtest/gtest.h>

#include "imaging/jpeg_image.h"
#include "platform/gdi/gdi.h"
#include "res/resource.h"
#include "platform/resources/resources.h"

namespace {

constexpr COLORREF kUntouched = RGB(1, 2, 3);

// A 240 by 320 memory canvas filled with kUntouched.
class Canvas {
 public:
  Canvas() {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, 240, 320);
    old_ = SelectObject(dc_, bitmap_);
    HBRUSH brush = CreateSolidBrush(kUntouched);
    RECT all{0, 0, 240, 320};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Not a JPEG: the decoder must refuse it.
constexpr BYTE kBrokenPicture[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1};
constexpr UINT kBrokenId = 9146;
const qm::ResourceRegistrar kBrokenResource(kJpegResourceType, kBrokenId, kBrokenPicture,
                                            sizeof kBrokenPicture);

}  // namespace

TEST(JpegImage, LoadsDrawsAndRefusesWhatItCannotShow) {
  struct Step {
    UINT id;
    BOOL loaded;   // Load's result
    int width, height;  // held afterwards; 0 when none
  };
  // One object through a sequence of loads.
  const Step steps[] = {
      {146, TRUE, 240, 280},  {146, TRUE, 240, 280},  // the same picture again
      {151, TRUE, 240, 100},                          // another picture replaces it
      {4242, FALSE, 240, 100},                        // missing: what was held stays
      {kBrokenId, FALSE, 0, 0},                       // undecodable: nothing is held
      {150, TRUE, 240, 280},
  };
  Canvas canvas;
  const size_t objects = qm::LiveGdiObjectCount();
  const size_t contexts = qm::LiveDCCount();
  {
    CJpegImage picture;
    for (const Step& s : steps) {
      EXPECT_EQ(picture.Load(canvas.dc(), s.id, kJpegResourceType, nullptr), s.loaded) << s.id;
      EXPECT_EQ(picture.GetWidth(), s.width) << s.id;
      EXPECT_EQ(picture.GetHeight(), s.height) << s.id;
      // One memory context with one bitmap, whatever came before: a picture
      // replaced is released.
      EXPECT_EQ(qm::LiveGdiObjectCount() - objects, 1u) << s.id;
      EXPECT_EQ(qm::LiveDCCount() - contexts, 1u) << s.id;
    }
  }
  EXPECT_EQ(qm::LiveGdiObjectCount(), objects) << "the object releases its bitmap";
  EXPECT_EQ(qm::LiveDCCount(), contexts) << "the object releases its context";
}

TEST(JpegImage, DrawCopiesAtItsSizeOrStretchedAndNothingWithoutAPicture) {
  {
    Canvas canvas;
    CJpegImage picture;
    ASSERT_TRUE(picture.Load(canvas.dc(), IDR_JPEG_ABOUT, kJpegResourceType, nullptr));
    EXPECT_TRUE(picture.Draw(canvas.dc(), 0, 0, -1, -1));
    EXPECT_NE(canvas.At(239, 99), kUntouched);
    EXPECT_EQ(canvas.At(0, 100), kUntouched);
    EXPECT_EQ(canvas.At(239, 100), kUntouched);
  }
  {
    Canvas canvas;
    CJpegImage picture;
    ASSERT_TRUE(picture.Load(canvas.dc(), IDR_JPEG_IMAGE1, kJpegResourceType, nullptr));
    EXPECT_TRUE(picture.Draw(canvas.dc(), 0, 0, 120, 140));
    EXPECT_NE(canvas.At(119, 139), kUntouched);
    EXPECT_EQ(canvas.At(120, 10), kUntouched);
    EXPECT_EQ(canvas.At(10, 140), kUntouched);
  }
  for (UINT id : {4242u, kBrokenId}) {
    Canvas canvas;
    CJpegImage picture;
    EXPECT_FALSE(picture.Load(canvas.dc(), id, kJpegResourceType, nullptr));
    EXPECT_TRUE(picture.Draw(canvas.dc(), 0, 0, -1, -1));
    EXPECT_EQ(canvas.At(0, 0), kUntouched) << id;
    EXPECT_EQ(canvas.At(239, 319), kUntouched) << id;
  }
}

