#pragma once

#include <QMargins>
#include <QObject>
#include <QString>

class QLineEdit;

namespace zelk {

// Gives a text field its clear button, named for screen readers and in its tooltip, when the
// field is first used: when it first takes the keyboard focus or a text. Making the button
// looks its icon up in the desktop's icon theme and loads the image plug-ins, which would cost
// start-up time and memory; an empty field shows no clear button anyway. Until then the field
// keeps the room that the named button takes even while hidden, so that it looks and sizes the
// same before and after.
class ClearButtonOnFirstUse final : public QObject {
    Q_OBJECT
public:
    static void attach(QLineEdit *field, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ClearButtonOnFirstUse(QLineEdit *field, QString name);
    void addButton();

    QLineEdit *const m_field;
    const QString m_name;
    const QMargins m_textMargins;
};

} // namespace zelk
