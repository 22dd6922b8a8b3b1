! Sequential, unformatted and direct-access semantics of gfortran, for
! comparison with our record layer.  The first argument names a scenario;
! files are made in the working directory and a transcript of what was
! read goes to standard output.
program fio_seq
  implicit none
  character(len=40) :: scenario
  call get_command_argument(1, scenario)
  select case (trim(scenario))
  case ('backspace_write')
    call backspace_write()
  case ('endfile_rewind')
    call endfile_rewind()
  case ('append')
    call append()
  case ('past_end')
    call past_end()
  case ('long_record')
    call long_record()
  case ('crlf')
    call crlf()
  case ('unf_write')
    call unf_write()
  case ('unf_read')
    call unf_read()
  case ('direct_write')
    call direct_write()
  case ('direct_read')
    call direct_read()
  case ('seven_values')
    call seven_values()
  end select

contains

  subroutine backspace_write()
    integer :: i
    open (10, file='seq.txt', status='unknown', form='formatted')
    do i = 1, 5
      write (10, '(I3,F8.2)') i, 1.5 * i
    end do
    backspace (10)
    backspace (10)
    write (10, '(A)') 'REPLACED'
    close (10)
  end subroutine

  subroutine endfile_rewind()
    character(len=80) :: line
    integer :: ios, i
    open (10, file='seq.txt', status='unknown', form='formatted')
    do i = 1, 3
      write (10, '(A,I0)') 'record ', i
    end do
    rewind (10)
    read (10, '(A)') line
    endfile (10)
    rewind (10)
    do
      read (10, '(A)', iostat=ios) line
      if (ios /= 0) exit
      write (*, '(A,A)') 'R ', trim(line)
    end do
    write (*, '(A,I0)') 'S ', ios
    close (10)
  end subroutine

  subroutine append()
    open (10, file='seq.txt', status='old', form='formatted', position='append')
    write (10, '(A)') 'appended'
    close (10)
  end subroutine

  subroutine past_end()
    character(len=80) :: line
    integer :: ios, i
    open (10, file='seq.txt', status='old', form='formatted')
    do i = 1, 3
      read (10, '(A)', iostat=ios) line
      if (ios == 0) then
        write (*, '(A,A)') 'R ', trim(line)
      else
        write (*, '(A,I0)') 'S ', ios
      end if
    end do
    backspace (10)
    read (10, '(A)', iostat=ios) line
    write (*, '(A,I0)') 'S ', ios
    backspace (10)
    write (10, '(A)') 'after end'
    close (10)
  end subroutine

  subroutine long_record()
    character(len=20) :: line
    integer :: ios
    open (10, file='seq.txt', status='old', form='formatted')
    do
      read (10, '(A)', iostat=ios) line
      if (ios /= 0) exit
      write (*, '(A,A,A)') 'R [', line, ']'
    end do
    close (10)
  end subroutine

  subroutine crlf()
    character(len=20) :: line
    integer :: ios
    open (10, file='seq.txt', status='old', form='formatted')
    do
      read (10, '(A)', iostat=ios) line
      if (ios /= 0) exit
      write (*, '(A,A,A)') 'R [', line, ']'
    end do
    close (10)
  end subroutine

  ! Records for our reader: integers, a double array, an empty record, mixed.
  subroutine unf_write()
    integer :: i
    real(8) :: d(5)
    open (10, file='unf.bin', status='unknown', form='unformatted')
    write (10) 1, 2, 3
    d = [(1.5d0 * i, i = 1, 5)]
    write (10) d
    write (10)
    write (10) 7, 2.5, 'TEXT'
    close (10)
  end subroutine

  ! Reads the records our writer made (the same layout as unf_write),
  ! steps back over the last one and reads it again.
  subroutine unf_read()
    integer :: a, b, c, k, ios
    real(8) :: d(5)
    real :: x
    character(len=4) :: t
    open (10, file='unf.bin', status='old', form='unformatted')
    read (10) a, b, c
    write (*, '(A,3I4)') 'I', a, b, c
    read (10) d
    write (*, '(A,5F6.2)') 'D', d
    read (10)
    read (10) k, x, t
    write (*, '(A,I3,F6.2,1X,A)') 'M', k, x, t
    backspace (10)
    read (10) k, x, t
    write (*, '(A,I3,F6.2,1X,A)') 'M', k, x, t
    read (10, iostat=ios) k
    write (*, '(A,I0)') 'S ', ios
    close (10)
  end subroutine

  subroutine direct_write()
    integer :: i
    open (10, file='dir.bin', status='unknown', form='unformatted', access='direct', recl=12)
    do i = 4, 1, -2
      write (10, rec=i) i, 10 * i, 100 * i
    end do
    write (10, rec=1) -1, -2, -3
    close (10)
    open (11, file='dir.txt', status='unknown', form='formatted', access='direct', recl=10)
    write (11, '(A)', rec=3) 'third'
    write (11, '(A,I3)', rec=1) 'one', 1
    write (11, '(A)', rec=2) 'second rec'
    close (11)
  end subroutine

  subroutine direct_read()
    integer :: i, a, b, c
    character(len=10) :: t
    open (10, file='dir.bin', status='old', form='unformatted', access='direct', recl=12)
    do i = 3, 1, -1
      read (10, rec=i) a, b, c
      write (*, '(A,4I5)') 'U', i, a, b, c
    end do
    close (10)
    open (11, file='dir.txt', status='old', form='formatted', access='direct', recl=10)
    do i = 2, 1, -1
      read (11, '(A)', rec=i) t
      write (*, '(A,I2,1X,A,A)') 'F', i, t, '|'
    end do
    close (11)
  end subroutine

  subroutine seven_values()
    open (10, file='seven.txt', status='unknown', form='formatted')
    write (10, '(1X,5G13.5)') 1.5, -99999.5, 12345.67, 0.0, 1.0e-38, 1.0e38, -0.0
    close (10)
  end subroutine

end program fio_seq
