#pragma once

#include "app/shell/ColorSchemeSource.h"
#include "base/NotifyingProperty.h"

namespace zova::test {

// The desktop's preference as the test sets it.
class FakeColorScheme final : public ColorSchemeSource {
public:
    explicit FakeColorScheme(bool dark = false)
        : m_dark(dark)
    {
    }
    bool prefersDark() const override { return m_dark; }
    void setDark(bool dark) { setNotifying(this, m_dark, dark, &ColorSchemeSource::changed); }

private:
    bool m_dark = false;
};

} // namespace zova::test
