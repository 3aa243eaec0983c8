// Native file choosers and message boxes through the shell's dialog plugin.
import { invoke } from './core';

export interface DialogFilter {
  name: string;
  /** Without the dot; "*" for every file. */
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  /** A folder to start in, or a file to select. */
  defaultPath?: string;
  multiple?: boolean;
  /** Chooses folders instead of files. */
  directory?: boolean;
  /** With `directory`: everything below the chosen folder becomes reachable too. */
  recursive?: boolean;
}

export interface SaveDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  /** A folder to start in, or a proposed file name (in its folder when absolute). */
  defaultPath?: string;
}

export type MessageKind = 'info' | 'warning' | 'error';

export interface MessageDialogOptions {
  title?: string;
  kind?: MessageKind;
}

type Buttons = 'Ok' | 'OkCancel' | 'YesNo';

/** The chosen paths, which the page may then use; null when the user cancelled. */
export function open(options: OpenDialogOptions & { multiple: true }): Promise<string[] | null>;
export function open(options?: OpenDialogOptions): Promise<string | null>;
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke('plugin:dialog|open', { options });
}

/** The path to save to; null when the user cancelled. */
export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke('plugin:dialog|save', { options });
}

function show(
  text: string,
  options: string | MessageDialogOptions | undefined,
  buttons: Buttons,
): Promise<boolean> {
  const { title, kind }: MessageDialogOptions =
    typeof options === 'string' ? { title: options } : (options ?? {});
  return invoke('plugin:dialog|message', { message: text, title, kind, buttons });
}

/** A message with an OK button; `options` may be just the title. */
export async function message(
  text: string,
  options?: string | MessageDialogOptions,
): Promise<void> {
  await show(text, options, 'Ok');
}

/** Yes / No: true for Yes. */
export function ask(text: string, options?: string | MessageDialogOptions): Promise<boolean> {
  return show(text, options, 'YesNo');
}

/** OK / Cancel: true for OK. */
export function confirm(text: string, options?: string | MessageDialogOptions): Promise<boolean> {
  return show(text, options, 'OkCancel');
}
