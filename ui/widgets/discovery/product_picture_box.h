#pragma once

#include <QColor>
#include <QImage>
#include <QUrl>
#include <QWidget>

#include <QCoroTask>

namespace zelk {

class CurrentTheme;

class ProductPictureLoader;

// The picture box of the device information dialog: a spinner while the product picture
// loads, then the picture scaled into the box, or a hardware icon with "Imagem indisponível"
// when there is none.
class ProductPictureBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxHeight = 160;

    ProductPictureBox(const CurrentTheme &theme, QUrl pictureUrl, ProductPictureLoader &loader,
                      QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CurrentTheme &m_theme;
    QCoro::Task<> fetch(QUrl pictureUrl, ProductPictureLoader &loader);
    void showResult(const QImage &picture);

    QWidget *const m_spinner;
    QWidget *const m_fallback;
    QImage m_picture;
};

} // namespace zelk
