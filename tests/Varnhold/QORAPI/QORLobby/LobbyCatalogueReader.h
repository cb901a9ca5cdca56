// Reads a catalogue file of the data root (VHLobbyCatalogue) into a resource table the way the
// lobby reads its layout: the file and its pictures in a folder of their own, parsed by the
// layout language, whose read runs the table's glue functions. The read's error text is kept.
#pragma once

#include "ComponentConfig.h"
#include "Container.h"
#include "QORTestFolder.h"
#include "ResourceConfig.h"
#include "VHLobbyCatalogue.h"

#include <filesystem>
#include <fstream>
#include <string>

class LobbyCatalogueReader
{
public:
    LobbyCatalogueReader()
    {
        for (const auto& [name, bytes] : VHLobbyCatalogue::CatalogueFiles())
            Write(name, bytes);
    }

    void Write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = mFolder.Native(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Reads the catalogue text (the complete one when empty) with the table; false with Error().
    bool Read(QORAPI::ResourceConfigTable* const table, const std::string& text = std::string())
    {
        Write("Lobby/Catalogue.cfg",
              text.empty() ? VHLobbyCatalogue::CatalogueFiles().front().second : text);
        mTop = new QORAPI::ContainerConfig();
        const QORAPI::SmartPtr<QORAPI::Container> top(new QORAPI::Container());
        const std::string file = mFolder.Native("Lobby/Catalogue.cfg");
        return mTop->ReadConfig_Unsafe(top.get(), file.c_str(), table, nullptr);
    }
    const std::string& Error() const { return mTop->GetErrorText(); }

    QORTest::TestFolder mFolder;
    QORAPI::SmartPtr<QORAPI::ContainerConfig> mTop;
};
