#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace gw::test {

// Acts on the next modal window of type T once its exec() shows it, so that a
// test can drive a window that another window opens modally.
template <typename T>
void whenModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        } else if (++*tries > 1000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace gw::test
