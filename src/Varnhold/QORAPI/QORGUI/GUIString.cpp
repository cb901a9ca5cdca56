#include "GUIString.h"

namespace QORAPI {

const GUIString gEmptyGUIString;

GUIString::GUIString() : mBody(GetEmptyGUIStringData()) {}

GUIString::GUIString(const char* const text) : mBody(new GUIStringData(text)) {}

GUIString::GUIString(const wchar_t* const text) : mBody(new GUIStringData(text)) {}

GUIString::GUIString(const std::string& text) : mBody(new GUIStringData(text)) {}

GUIString::GUIString(const std::wstring& text) : mBody(new GUIStringData(text)) {}

GUIString::GUIString(GUIStringData* const body)
    : mBody(body != nullptr ? body : GetEmptyGUIStringData())
{}

void GUIString::CopyOnWrite()
{
    if (mBody->GetRefCount() >= 2)
        mBody = new GUIStringData(*mBody);
}

void GUIString::erase(const int pos, const int count)
{
    CopyOnWrite();
    mBody->erase(pos, count);
}

void GUIString::insert(const int pos, const GUIString& text)
{
    // Inserting a text into itself inserts a copy of it.
    const GUIString source = text.mBody == mBody ? GUIString(new GUIStringData(*text.mBody)) : text;
    CopyOnWrite();
    mBody->insert(pos, source.mBody.get());
}

void GUIString::append(const GUIString& text)
{
    insert(length(), text);
}

void GUIString::setAt(const int index, const int c)
{
    CopyOnWrite();
    mBody->setAt(index, c);
}

void GUIString::toUpper()
{
    CopyOnWrite();
    mBody->toUpper();
}

void GUIString::toLowerCase()
{
    CopyOnWrite();
    mBody->toLowerCase();
}

} // namespace QORAPI
