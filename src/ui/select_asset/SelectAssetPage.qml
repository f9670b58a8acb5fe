import QtQuick
import QtQuick.Controls.Material
import Brevalo

// The asset picker, pushed over the home page: the team's screen-capture assets, searchable, loaded page
// by page. Choosing a row hands the asset to the home page and closes the picker; back (or Escape)
// closes it without a choice.
Page {
    id: page

    // The home page's state holder, which takes the chosen asset.
    property HomeBloc home

    objectName: "selectAssetPage"
    focus: true
    Keys.onEscapePressed: page.close()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_F5) {
            model.refresh()
            event.accepted = true
        }
    }

    // The search field takes the keyboard whenever the picker comes to the top of the stack.
    StackView.onActivated: search.forceActiveFocus()

    function close() {
        page.StackView.view.pop()
    }

    SelectAssetBloc {
        id: model

        onChosen: (choice) => {
            if (page.home)
                page.home.changeAsset(choice)
            page.close()
        }
    }

    header: ToolBar {
        Material.elevation: 0
        background: Rectangle {
            implicitHeight: 56
            color: Theme.primaryColor

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.dividerColor
            }
        }

        Row {
            anchors.fill: parent
            spacing: 8

            ToolButton {
                objectName: "backButton"
                icon.source: "qrc:/assets/graphics/icons/arrow_back.png"
                icon.color: Theme.hintColor
                focusPolicy: Qt.StrongFocus
                Accessible.name: Texts.back
                onClicked: page.close()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.selectAsset
                color: Theme.headline6.color
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headline6.size
                font.weight: Theme.headline6.weight
            }
        }
    }

    SearchWidget {
        id: search

        objectName: "searchField"
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        text: model.searchText
        focus: true
        onEdited: (text) => model.searchText = text
        // Down leaves the field for the list.
        Keys.onDownPressed: {
            list.forceActiveFocus()
            list.moveCurrent(0)
        }
    }

    SelectAssetListWidget {
        id: list

        anchors.top: search.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: model
        onTyped: (text) => {
            search.forceActiveFocus()
            search.insert(search.cursorPosition, text)
            model.searchText = search.text
        }
    }
}
