// The toolkit's text handle: one counted reference to a GUIStringData body, never null (empty
// texts share the body of GetEmptyGUIStringData()). Copies share the body; every change first
// makes the handle's body its own (CopyOnWrite).
#pragma once

#include "GUIStringData.h"

#include <string>

namespace QORAPI {

class GUIString
{
public:
    GUIString();
    GUIString(const char* text);
    GUIString(const wchar_t* text);
    GUIString(const std::string& text);
    GUIString(const std::wstring& text);
    // Takes a reference to the body (an empty handle for null).
    explicit GUIString(GUIStringData* body);
    GUIString(const GUIString& other) = default;
    GUIString& operator=(const GUIString& other) = default;
    ~GUIString() = default;

    // Replaces a shared body (count 2 or more) by a private copy; a body held once stays.
    void CopyOnWrite();

    unsigned short length() const { return mBody->GetLength(); }
    bool empty() const { return mBody->GetLength() == 0; }
    uint32_t at(const int index) const { return mBody->GetAt(index); }
    const GUIStringData* GetData() const { return mBody.get(); }
    std::string GetString() const { return mBody->GetString(); }
    std::wstring GetWString() const { return mBody->GetWString(); }
    int Compare(const GUIString& other) const { return mBody->Compare(other.mBody.get()); }
    int CompareNoCase(const GUIString& other) const
    {
        return mBody->CompareNoCase(other.mBody.get());
    }

    void erase(int pos, int count);
    void insert(int pos, const GUIString& text);
    void append(const GUIString& text);
    void setAt(int index, int c);
    void toUpper();
    void toLowerCase();

    bool operator==(const GUIString& other) const { return Compare(other) == 0; }
    bool operator!=(const GUIString& other) const { return Compare(other) != 0; }
    bool operator<(const GUIString& other) const { return Compare(other) < 0; }

private:
    SmartPtr<GUIStringData> mBody;
};

extern const GUIString gEmptyGUIString;

} // namespace QORAPI
