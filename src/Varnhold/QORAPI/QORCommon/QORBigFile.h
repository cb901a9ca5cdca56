// The table of contents of a packed file that holds several named pieces. The file begins with
// the magic "QBF", a 32-bit version (1), the number of pieces and the offset of the piece table;
// each record of the table is a 16-bit name length, the name, and the piece's 32-bit signed offset
// and size. Names compare without regard to ASCII case.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "RefCount.h"
#include "StringUtil.h"

namespace QORAPI {

class FileReader;

class QORBigFile : public RefCount
{
public:
    struct FilePiece
    {
        int64_t mOffset = 0;
        int64_t mSize = 0;
    };
    typedef std::map<std::string, FilePiece, StringLessNoCase> PieceTable;

    explicit QORBigFile(const std::string& path);
    // With takeOwnership the block (new[]) is freed with the object.
    QORBigFile(const void* memory, uint64_t length, bool takeOwnership);
    ~QORBigFile() override;

    // True when the whole table was read. A piece that does not lie inside the file (a negative
    // offset or size, or one that ends beyond the file) ends the reading with false, keeping the
    // pieces read before it.
    bool Read(FileReader& reader);
    bool IsValid() const { return mValid; }

    const std::string& GetFileName() const { return mFileName; }
    const PieceTable& GetPieces() const { return mPieces; }
    // The piece of that name, or null.
    const FilePiece* FindPiece(const std::string& name) const;

private:
    std::string mFileName;
    const uint8_t* mMemory = nullptr;
    bool mOwnsMemory = false;
    PieceTable mPieces;
    bool mValid = false;
};

} // namespace QORAPI
