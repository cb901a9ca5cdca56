// A picture whose file is decoded only when it is first drawn or asked for its native form: it
// reports the size it was given until then. A file that does not decode draws nothing and is not
// looked for again.
#pragma once

#include "Image.h"

#include <string>

namespace QORAPI {

class DelayLoadImage : public Image
{
public:
    DelayLoadImage(const std::string& path, int width, int height);

    void Draw(DisplayContext* context, int x, int y, int left, int top, int width,
              int height) override;
    SmartPtr<NativeImage> GetNative(DisplayContext* context) override;

    const std::string& GetPath() const { return mPath; }
    bool IsLoaded() const { return mLoaded; }

private:
    void Load();

    std::string mPath;
    bool mLoaded = false;
    SmartPtr<NativeImage> mImage;
};

} // namespace QORAPI
