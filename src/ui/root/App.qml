import QtQuick
import QtQuick.Controls.Material
import Brevalo

// The root of the view tree: the page stack inside the window, drawn in the program's theme.
Item {
    id: root

    required property AppRouter router
    required property AppThemeState theme

    function routePage(name: string): Item {
        return stack.push(root.router.pageUrl(name), root.router.pageProperties(name), StackView.Immediate)
    }

    Material.theme: root.theme.dark ? Material.Dark : Material.Light
    Material.primary: root.theme.primaryColor
    Material.accent: root.theme.accentColor
    Material.background: root.theme.backgroundColor
    Material.foreground: root.theme.body1.color

    StackView {
        id: stack

        anchors.fill: parent
        font.family: root.theme.fontFamily
        Component.onCompleted: root.routePage("/")
    }
}
