import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '@/i18n/I18nProvider';
import { ImagePicker } from './ImagePicker';

const file = (name: string, type = 'image/png') => new File([new Uint8Array([1])], name, { type });

beforeEach(() => {
  URL.createObjectURL = () => 'blob:test';
  URL.revokeObjectURL = () => undefined;
});

function Picker({ onFilesAdded }: { onFilesAdded: (files: File[]) => void }) {
  const [pending, setPending] = useState<File[]>([]);
  return (
    <ImagePicker
      label="Frage"
      existing={[]}
      pending={pending}
      onFilesAdded={(files) => {
        onFilesAdded(files);
        setPending((current) => [...current, ...files]);
      }}
      onExistingRemoved={() => undefined}
      onPendingRemoved={(position) =>
        setPending((current) => current.filter((_, index) => index !== position))
      }
    />
  );
}

function setup() {
  const onFilesAdded = vi.fn<(files: File[]) => void>();
  render(
    <I18nProvider language="de">
      <Picker onFilesAdded={onFilesAdded} />
    </I18nProvider>,
  );
  const zone = screen.getByRole('button', { name: /Bilder hierher ziehen/ });
  const input = screen.getByTestId('image-file-input') as HTMLInputElement;
  const shown = () => screen.queryAllByRole('img').map((img) => img.getAttribute('alt'));
  return { onFilesAdded, zone, input, shown };
}

describe('image picker', () => {
  it('keeps only PNG, JPEG and WebP from a drop; a drop of none calls nothing', () => {
    const { onFilesAdded, zone, shown } = setup();
    fireEvent.drop(zone, { dataTransfer: { files: [file('doc.pdf', 'application/pdf')] } });
    expect(onFilesAdded).not.toHaveBeenCalled();
    fireEvent.drop(zone, {
      dataTransfer: {
        files: [
          file('a.png'),
          file('doc.pdf', 'application/pdf'),
          file('b.jpg', 'image/jpeg'),
          file('c.webp', 'image/webp'),
          file('d.gif', 'image/gif'),
        ],
      },
    });
    expect(onFilesAdded).toHaveBeenCalledTimes(1);
    expect(shown()).toEqual(['a.png', 'b.jpg', 'c.webp']);
  });

  it('takes the same file chosen twice, and removes a picked file by its position', () => {
    const { input, shown } = setup();
    const same = file('gleich.png');
    fireEvent.change(input, { target: { files: [same] } });
    expect(input.value).toBe('');
    fireEvent.change(input, { target: { files: [same] } });
    fireEvent.change(input, { target: { files: [file('drei.png')] } });
    expect(shown()).toEqual(['gleich.png', 'gleich.png', 'drei.png']);

    fireEvent.change(input, { target: { files: [file('vier.png')] } });
    fireEvent.click(screen.getAllByRole('button', { name: 'gleich.png' })[1]);
    expect(shown()).toEqual(['gleich.png', 'drei.png', 'vier.png']);
  });
});
