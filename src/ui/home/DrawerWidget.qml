import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Brevalo

// The side panel: who is signed in, the team, the preferences, sign-out and the version.
Drawer {
    id: drawer

    required property HomeDrawer model
    // Sign-out is the page's: its failure shows on the page.
    required property HomeBloc home

    objectName: "drawer"
    width: Math.min(360, parent ? parent.width * 0.8 : 360)
    height: parent ? parent.height : 0
    edge: Qt.LeftEdge
    // A drawer lives in the window's overlay, outside the page tree: it takes the theme itself.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.accentColor
    Material.foreground: Theme.body1.color
    Material.elevation: 0
    // The toolkit's dim is light grey in the dark theme, which washes the page out.
    Overlay.modal: Rectangle {
        color: Theme.scrimColor
    }
    background: Rectangle {
        color: Theme.primaryColor

        Rectangle {
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            width: 1
            color: Theme.dividerColor
        }
    }

    // The preferences outgrow a small window (the default 800 × 600 with Autostart and its note shown):
    // the panel scrolls, by wheel or drag, and follows the keyboard's focus.
    Flickable {
        id: scroller

        objectName: "drawerScroller"
        anchors.fill: parent
        contentHeight: content.height + 32
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        // A control of the panel that takes the focus comes into view, with the margin around it.
        function reveal(item) {
            let inside = false
            for (let up = item; up && !inside; up = up.parent)
                inside = up === content
            if (!inside)
                return
            const top = item.mapToItem(content, 0, 0).y + content.y
            const bottom = top + item.height
            if (top - 16 < contentY)
                contentY = Math.max(0, top - 16)
            else if (bottom + 16 > contentY + height)
                contentY = Math.min(contentHeight - height, bottom + 16 - height)
        }

        readonly property Item focusedItem: Window.activeFocusItem

        onFocusedItemChanged: reveal(focusedItem)

        ColumnLayout {
            id: content

            x: 16
            y: 16
            width: scroller.width - 32
            // The version sits at the bottom of a panel taller than its content.
            height: Math.max(implicitHeight, scroller.height - 32)
            spacing: 12

            RowLayout {
                spacing: 12

                IconImage {
                    Layout.preferredWidth: 52
                    Layout.preferredHeight: 52
                    sourceSize.width: 52
                    sourceSize.height: 52
                    source: "qrc:/assets/graphics/icons/person.png"
                    color: Theme.hintColor
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        objectName: "userName"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: drawer.model.userName
                        color: Theme.headline6.color
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.headline6.size
                        font.weight: Theme.headline6.weight
                    }

                    Label {
                        objectName: "userEmail"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: drawer.model.userEmail
                        color: Theme.caption.color
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.caption.size
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: Theme.dividerColor
            }

            // The team and the display, their boxes aligned.
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 12
                rowSpacing: 12

                Label {
                    visible: drawer.model.teamRowVisible
                    text: Texts.team
                    color: Theme.body1.color
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.body1.size
                }

                ChoiceBox {
                    objectName: "teamBox"
                    Layout.fillWidth: true
                    visible: drawer.model.teamRowVisible
                    enabled: !drawer.model.teamLocked
                    model: drawer.model.teamNames
                    currentIndex: drawer.model.teamIndex
                    Accessible.name: Texts.team
                    onActivated: (index) => {
                        drawer.model.chooseTeam(index)
                        drawer.close()
                    }
                }

                Label {
                    visible: drawer.model.displayChoosable
                    text: Texts.display
                    color: Theme.body1.color
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.body1.size
                }

                ChoiceBox {
                    objectName: "displayBox"
                    Layout.fillWidth: true
                    visible: drawer.model.displayChoosable
                    enabled: !drawer.model.displayLocked
                    model: drawer.model.displayNames
                    currentIndex: drawer.model.displayIndex
                    Accessible.name: Texts.display
                    onActivated: (index) => drawer.model.chooseDisplay(index)
                }
            }

            // Where the desktop asks which display to share, the choice is its own.
            Label {
                objectName: "displayDesktopText"
                Layout.fillWidth: true
                visible: text !== ""
                wrapMode: Text.Wrap
                text: drawer.model.displayDesktopText
                color: Theme.caption.color
                font.family: Theme.fontFamily
                font.pixelSize: Theme.caption.size
            }

            Label {
                Layout.topMargin: 8
                text: Texts.applicationPreferences
                color: Theme.subtitle2.color
                font.family: Theme.fontFamily
                font.pixelSize: Theme.subtitle2.size
                font.weight: Theme.subtitle2.weight
            }

            CheckRow {
                objectName: "autostartBox"
                Layout.fillWidth: true
                visible: drawer.model.autostartVisible
                text: Texts.autostart
                checked: drawer.model.autostartOn
                Accessible.name: Texts.autostart
                onToggled: drawer.model.setAutostart(checked)
            }

            Label {
                objectName: "autostartError"
                Layout.fillWidth: true
                visible: text !== ""
                wrapMode: Text.Wrap
                text: drawer.model.autostartError
                color: Theme.dangerColor
                font.family: Theme.fontFamily
                font.pixelSize: Theme.caption.size
            }

            CheckRow {
                objectName: "uploadRetryBox"
                Layout.fillWidth: true
                text: Texts.retryUploads
                checked: drawer.model.uploadRetryOn
                Accessible.name: Texts.retryUploads
                onToggled: drawer.model.setUploadRetry(checked)
            }

            CheckRow {
                objectName: "uploadBlankFramesBox"
                Layout.fillWidth: true
                text: Texts.uploadBlankScreens
                checked: drawer.model.uploadBlankFramesOn
                enabled: !drawer.model.uploadBlankFramesLocked
                Accessible.name: Texts.uploadBlankScreens
                onToggled: drawer.model.setUploadBlankFrames(checked)
            }

            CheckRow {
                objectName: "uploadOnlyChangedBox"
                Layout.fillWidth: true
                text: Texts.uploadOnlyChanged
                checked: drawer.model.uploadOnlyChangedOn
                enabled: !drawer.model.uploadOnlyChangedLocked
                Accessible.name: Texts.uploadOnlyChanged
                onToggled: drawer.model.setUploadOnlyChanged(checked)
            }

            RowLayout {
                visible: drawer.model.themeModeIndex >= 0
                spacing: 12

                IconImage {
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    sourceSize.width: 24
                    sourceSize.height: 24
                    source: "qrc:/assets/graphics/icons/brightness.png"
                    color: Theme.hintColor
                }

                ChoiceBox {
                    objectName: "themeModeBox"
                    Layout.fillWidth: true
                    model: [Texts.systemMode, Texts.lightMode, Texts.darkMode]
                    currentIndex: drawer.model.themeModeIndex
                    // Not "Display mode": it would read as a choice of the display, which the row above it is.
                    Accessible.name: Texts.themeChoice
                    onActivated: (index) => drawer.model.chooseThemeMode(index)
                }
            }

            ItemDelegate {
                id: logout

                objectName: "logoutButton"
                Layout.fillWidth: true
                // On the panel's one left edge, its icon in the column of the theme's.
                leftPadding: 0
                spacing: 12
                text: Texts.logOut
                icon.source: "qrc:/assets/graphics/icons/logout.png"
                icon.color: Theme.hintColor
                font.family: Theme.fontFamily
                // The style's ripple, inside a drawer on the software scene graph, is drawn at the window's
                // corner (over the user's name): a plain state layer.
                background: Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: Theme.stateLayerColor
                    opacity: logout.down ? 0.16 : logout.visualFocus ? 0.12 : logout.hovered ? 0.06 : 0
                }
                // A delegate takes no focus by default: without this a keyboard cannot sign out.
                focusPolicy: Qt.StrongFocus
                Accessible.name: Texts.logOut
                // The drawer goes first, so that the error bar of a failed sign-out is not drawn under it.
                onClicked: {
                    drawer.close()
                    drawer.home.logout()
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }

            Item {
                Layout.fillHeight: true
            }

            Label {
                objectName: "versionText"
                text: drawer.model.versionText
                color: Theme.caption.color
                font.family: Theme.fontFamily
                font.pixelSize: Theme.caption.size
            }
        }
    }
}
