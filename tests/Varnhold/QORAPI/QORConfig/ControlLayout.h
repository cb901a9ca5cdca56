// A layout read into a plain container from one in-memory file "lobby/main.cfg", with the
// toolkit's types registered, and its components found by dotted block paths.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "ComponentConfig.h"
#include "Container.h"
#include "ControlConfig.h"
#include "MemoryFiles.h"

namespace QORAPI {

struct ControlLayout
{
    MemoryFiles mFiles;
    SmartPtr<ComponentConfig> mTop = ContainerConfig::CfgFactory();
    SmartPtr<Container> mRoot = new Container();
    ConfigParser mParser;

    bool Read(const std::string& text)
    {
        QORGUIConfig_Init();
        // A type whose component does not fit its configuration, as a careless loader may
        // register one.
        ResourceConfigTable::AddAllocator("PlainAsDialog", DialogConfig::CfgFactory,
                                          []() -> Component* { return new Container(); });
        mFiles.mFiles["lobby/main.cfg"] = text;
        mFiles.Install(mParser);
        mTop->SetName("Top");
        return mTop->ReadConfig_Unsafe(mRoot.get(), "lobby/main.cfg", nullptr, &mParser);
    }

    // The component at a dotted path of block names from the top.
    template <class T>
    T* Get(const std::string& path)
    {
        const ComponentConfig* at = mTop.get();
        size_t start = 0;
        for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
            at = at->GetChildMap().at(path.substr(start, dot - start)).get();
            start = dot + 1;
        }
        T* const c = dynamic_cast<T*>(ComponentConfigGet(at, path.substr(start)));
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
};

// A layout with one defect and the error line its read ends with.
struct LayoutDefect
{
    const char* mText;
    const char* mError;
};

// Reads each layout after a first comment line (so its lines count from 2) and expects its error.
template <size_t N>
void ExpectLayoutDefects(const LayoutDefect (&cases)[N])
{
    for (const LayoutDefect& c : cases) {
        ControlLayout l;
        EXPECT_FALSE(l.Read(std::string("// layout\n") + c.mText)) << c.mText;
        EXPECT_EQ(l.mTop->GetErrorText(), c.mError) << c.mText;
    }
}

} // namespace QORAPI
