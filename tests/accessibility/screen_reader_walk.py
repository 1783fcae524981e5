#!/usr/bin/python3
"""Walks the running program's accessible tree the way a screen reader does (AT-SPI) and checks
what a screen-reader user needs: every control a user can act on has a name and a specific role,
dialogs are modal dialogs named by their title, the tab switcher is a page-tab list, and the
window is a frame. Prints every problem and exits 1 when there is one."""
import sys
import time

import pyatspi

ACTIONABLE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_LINK,
}
GENERIC = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_UNKNOWN,
           pyatspi.ROLE_REDUNDANT_OBJECT, pyatspi.ROLE_LAYERED_PANE}
problems = []


def wait_for(predicate, timeout=20.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(0.2)
    return None


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def nodes(root, depth=0):
    if depth > 60 or root is None:
        return
    yield root
    for child in root:
        if child is not None and showing(child):
            yield from nodes(child, depth + 1)


def describe(node):
    return f'{node.getRoleName()} "{node.name}" under {node.parent.getRoleName() if node.parent else "-"} "{node.parent.name if node.parent else ""}"'


def check(root, where):
    for node in nodes(root):
        role = node.getRole()
        state = node.getState()
        acts = role in ACTIONABLE or state.contains(pyatspi.STATE_FOCUSABLE)
        if not acts or not state.contains(pyatspi.STATE_SENSITIVE):
            continue
        if not (node.name or '').strip():
            problems.append(f'{where}: a control without a name: {describe(node)}')
        if role in GENERIC:
            problems.append(f'{where}: a control with a generic role: {describe(node)}')


def find(root, role, name=None):
    for node in nodes(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def activate(node):
    """Does what a screen reader's "activate" does: the node's press (or first) action."""
    action = node.queryAction()
    names = [action.getName(index).lower() for index in range(action.nActions)]
    for wanted in ('press', 'click', 'activate', 'toggle'):
        if wanted in names:
            return action.doAction(names.index(wanted))
    return action.doAction(0)


def press(root, name):
    button = find(root, pyatspi.ROLE_PUSH_BUTTON, name)
    if button is None:
        problems.append(f'no button "{name}"')
        return False
    activate(button)
    return True


def open_dialog(app, button, title):
    if not press(app, button):
        return None
    dialog = wait_for(lambda: find(app, pyatspi.ROLE_DIALOG, title), 5)
    if dialog is None:
        problems.append(f'"{button}" opened no dialog named "{title}"')
        return None
    if not dialog.getState().contains(pyatspi.STATE_MODAL):
        problems.append(f'dialog "{title}" is not modal')
    check(dialog, f'dialog "{title}"')
    return dialog


def close_dialog(app, dialog):
    press(dialog, 'Cancelar')
    wait_for(lambda: find(app, pyatspi.ROLE_DIALOG) is None, 5)


def main():
    app = wait_for(lambda: application('Zelk_Device_Discovery'))
    if app is None:
        print('the program did not appear on the accessibility bus')
        return 1
    frame = wait_for(lambda: find(app, pyatspi.ROLE_FRAME, 'Zelk Device Discovery'))
    if frame is None:
        problems.append('the window is not a frame named "Zelk Device Discovery"')
        frame = app
    tabs = wait_for(lambda: find(frame, pyatspi.ROLE_PAGE_TAB_LIST))
    if tabs is None:
        problems.append('no page-tab list for the tabs')
    else:
        names = [tab.name for tab in tabs
                 if tab is not None and tab.getRole() == pyatspi.ROLE_PAGE_TAB]
        if names != ['Encontrar Dispositivos', 'Meus Dispositivos']:
            problems.append(f'the page tabs are {names}')
    wait_for(lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, 'Procurar Dispositivos'))
    check(frame, 'discovery tab')

    if tabs is not None:
        pages = [tab for tab in tabs if tab is not None and tab.getRole() == pyatspi.ROLE_PAGE_TAB]
        activate(pages[1])
        if not wait_for(lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, 'Novo Grupo'), 10):
            problems.append('selecting "Meus Dispositivos" did not show the saved devices')
        check(frame, 'saved devices tab')
        for button, title in (('Novo Grupo', 'Novo Grupo'),
                              ('Adicionar Dispositivo', 'Adicionar Dispositivo')):
            dialog = open_dialog(frame, button, title)
            if dialog is not None:
                close_dialog(frame, dialog)

    for problem in problems:
        print(problem)
    print(f'{len(problems)} problem(s)')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
