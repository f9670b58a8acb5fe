import QtQuick
import QtQuick.Controls.Material
import Brevalo

// The root of the view tree: the page stack inside the window.
Item {
    id: root

    required property AppRouter router

    function routePage(name: string): Item {
        return stack.push(root.router.pageUrl(name), root.router.pageProperties(name), StackView.Immediate)
    }

    StackView {
        id: stack

        anchors.fill: parent
        Component.onCompleted: root.routePage("/")
    }
}
