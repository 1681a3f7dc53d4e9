// The title block's six strings, edited in the "User Information" dialog; the
// printed page shows them at once, the settings file gets them at exit.

#include "editions/test_system/TestSystemFeatures.h"

#include "platform/qt/DataExchange.h"
#include "platform/qt/ModalDialog.h"
#include "resources/Resources.h"
#include "shell/app/App.h"

#include <array>
#include <string>

namespace testsystem {

void OnUserInformation(CApp& app) {
    using A = CAppState;
    std::string A::*const fields[] = {&A::m_userName,    &A::m_userTitle,        &A::m_userCompany,
                                      &A::m_userAddress, &A::m_userCityStateZip, &A::m_userPhone};
    static_assert(std::size(fields) == std::size(resources::kTitleBlockBoxes));
    std::array<std::string, std::size(fields)> values;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = app.*fields[i];

    const resources::Edition edition = resources::EditionFromId(app.m_editionId);
    platform::ModalDialog dialog(resources::DialogTemplate(edition, resources::Dialog::UserInformation));
    dialog.setExchange([&](platform::DataExchange& dx) {
        for (std::size_t i = 0; i < values.size(); ++i)
            dx.text(resources::ControlId(edition, resources::kTitleBlockBoxes[i]), values[i],
                    resources::kTitleBlockMaxChars);
    });
    if (dialog.DoModal() != platform::ModalDialog::Result::Ok) return;
    for (std::size_t i = 0; i < values.size(); ++i) app.*fields[i] = values[i];
}

}  // namespace testsystem
