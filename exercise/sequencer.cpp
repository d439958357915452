#include "exercise/main_form.h"

#include "ui/bitmap_file.h"
#include "ui/desktop_colours.h"
#include "ui/session_state.h"
#include "catalogue/caption_catalogue.h"
#include "exercise/edit_box.h"
#include "exercise/string_grid.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>

namespace {
// Tags 10-19 belong to kind 1, 20-39 to kind 2, 40-49 to kind 3.
bool FieldShownFor(int tag, int k) {
    const int tens = tag / 10;
    return ((k == 1 || k == 2) && tens == k) || ((k == 2 || k == 3) && tens == k + 1);
}

bool OpenAfterLoading(int tag) {
    return tag == 10 || tag == 11 || tag == 20 || tag == 40;
}
} // namespace

void TMainForm::LoadExc(int k) {
    for (TEditBox* field : m_answerFields) {
        field->setVisible(FieldShownFor(field->Tag, k));
    }
    for (TStringGrid* grid : m_grids) {
        if (grid->Tag != 0) {
            grid->setVisible(grid->Tag == k);
        }
    }
    for (QAction* item : HelpMenu->actions()) {
        if (MenuItemTag(item) != 0) {
            item->setChecked(MenuItemTag(item) == k);
            if (item->isChecked()) {
                m_checkedHelpItem = item;
            }
        }
    }

    for (TEditBox* field : m_answerFields) {
        if (!FieldShownFor(field->Tag, k)) {
            continue; // a hidden field is reset when its kind is shown again
        }
        field->setReadOnly(false);
        field->clear();
        SetEditColour(field, DesktopColour(ColourRole::Highlight));
        field->setEnabled(OpenAfterLoading(field->Tag));
    }

    FeladatCounterText->setText(Captions.Substituted(21, k));

    // The task works without its picture: a picture that does not load leaves the area
    // empty, the remaining steps run, and the failure is reported at the end.
    const QString picture = QDir::currentPath() + QStringLiteral("/res/Feladat") +
                            QString::number(k) + QStringLiteral(".bmp");
    const QImage image = ReadBitmapFile(picture);
    const bool loaded = !image.isNull();
    if (loaded) {
        MainImage->setPixmap(QPixmap::fromImage(image));
    } else {
        MainImage->clear();
    }

    InstrukcioMemo->setPlainText(Captions.Line(57 + k));
    NextButton->setText(Captions.Line(Session.TaskNumber == 9 ? 75 : 76));
    NextButton->setEnabled(false);

    if (!loaded) {
        throw std::runtime_error(QStringLiteral("Cannot load the picture \"%1\".")
                                     .arg(picture)
                                     .toLocal8Bit()
                                     .toStdString());
    }
}
